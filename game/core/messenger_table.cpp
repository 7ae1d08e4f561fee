/*
 * Keeps the single table from event name to listener list and supplies its checked, untyped steps.
 * Adding runs OnListenerAdding and then appends to the list it returns; removing runs
 * OnListenerRemoving, erases one listener and ends with OnListenerRemoved, which drops an emptied
 * entry. The signature checks matter because the header's templates static_cast the returned list
 * to a concrete type with no check of their own.
 */
#include "game/core/messenger_table.h"

#include <string>

MessengerInternal::EventTable MessengerInternal::eventTable;

MessengerInternal::ListenerList& MessengerInternal::OnListenerAdding(
    std::string_view eventType, const ListenerSignature& listenerBeingAdded) {
    // EventNameOrder is transparent, so this lookup takes the view as it is; a std::string key is
    // built only for a new entry.
    auto entry = eventTable.find(eventType);
    if (entry == eventTable.end()) {
        entry = eventTable.emplace(std::string(eventType), listenerBeingAdded.makeList()).first;
    }
    ListenerList& list = *entry->second;
    // Compares the type_info objects, not their addresses, since one type may have more than one
    // type_info object.
    if (*list.signature->type != *listenerBeingAdded.type) {
        if (!list.empty()) {
            throw ListenerException("Attempting to add listener with inconsistent signature for event type " +
                                    std::string(eventType) + ". Current listeners have type " +
                                    list.signature->name() + " and listener being added has type " +
                                    listenerBeingAdded.name());
        }
        // An empty list has no signature to keep: give the name the new listener's.
        entry->second = listenerBeingAdded.makeList();
    }
    // Goes through the entry again because `list` dangles if the assignment above replaced the
    // list it referred to.
    return *entry->second;
}

MessengerInternal::ListenerList& MessengerInternal::OnListenerRemoving(
    std::string_view eventType, const ListenerSignature& listenerBeingRemoved) {
    const auto entry = eventTable.find(eventType);
    if (entry == eventTable.end()) {
        throw ListenerException("Attempting to remove listener for type " + std::string(eventType) +
                                " but Messenger doesn't know about this event type.");
    }
    ListenerList& list = *entry->second;
    if (list.empty()) {
        throw ListenerException("Attempting to remove listener with for event type " +
                                std::string(eventType) + " but current listener is null.");
    }
    // Must pass before the caller casts: RemoveListener treats the result as TypedListenerList<L>,
    // and a list of another type there would be undefined behaviour.
    if (*list.signature->type != *listenerBeingRemoved.type) {
        throw ListenerException("Attempting to remove listener with inconsistent signature for event type " +
                                std::string(eventType) + ". Current listeners have type " +
                                list.signature->name() + " and listener being removed has type " +
                                listenerBeingRemoved.name());
    }
    return list;
}

// Erasing destroys the list, so a reference from OnListenerAdding or OnListenerRemoving must not
// be used after this call. Does nothing for an unknown name or a list that still has listeners.
void MessengerInternal::OnListenerRemoved(std::string_view eventType) {
    const auto entry = eventTable.find(eventType);
    if (entry != eventTable.end() && entry->second->empty()) eventTable.erase(entry);
}

// `mode` matters only when the name has no entry. The table keeps ownership of the returned list,
// so the pointer is good only until the entry is erased or its list replaced, which a listener
// that unregisters itself can cause.
const MessengerInternal::ListenerList* MessengerInternal::OnBroadcasting(std::string_view eventType,
                                                                         MessengerMode mode) {
    const auto entry = eventTable.find(eventType);
    if (entry == eventTable.end()) {
        if (mode == MessengerMode::REQUIRE_LISTENER) {
            throw BroadcastException("Broadcasting message " + std::string(eventType) +
                                     " but no listener found.");
        }
        return nullptr;
    }
    return entry->second.get();
}

// Returns the exception instead of throwing it; Snapshot throws it when a non-empty list's type
// differs from the broadcaster's.
MessengerInternal::BroadcastException MessengerInternal::CreateBroadcastSignatureException(
    std::string_view eventType) {
    return BroadcastException("Broadcasting message " + std::string(eventType) +
                              " but listeners have a different signature than the broadcaster.");
}
