#pragma once
// The event bus's state: the table from event name to listener list, the default mode, the two
// error types with their fixed messages, and the steps that adding, removing and broadcasting
// are made of. The Messenger front ends (messenger.h) are built from these steps; other code
// uses the front ends.
//
// An entry lives from the first registration under a name until its last listener is removed;
// nothing clears the table. All listeners of one name share one signature (listener type).
// Every step that throws leaves the table as it was.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

enum class MessengerMode : std::int32_t {
    DONT_REQUIRE_LISTENER = 0,  // a broadcast to a name without listeners does nothing
    REQUIRE_LISTENER = 1,       // a broadcast to a name without listeners is an error
};

// The bus's state and the steps the Messenger front ends are made of.
class MessengerInternal {
public:
    class ListenerException : public std::runtime_error {
    public:
        explicit ListenerException(const std::string& message) : std::runtime_error(message) {}
    };
    class BroadcastException : public std::runtime_error {
    public:
        explicit BroadcastException(const std::string& message) : std::runtime_error(message) {}
    };

    struct ListenerList;

    // The listener type of a list, e.g. Callback<float>.
    struct ListenerSignature {
        const std::type_info* type;
        std::string (*name)();                        // readable, for messages
        std::unique_ptr<ListenerList> (*makeList)();  // a new, empty list of this signature
    };

    // The listeners of one name, in registration order. The concrete type is TypedListenerList<L>
    // for the name's listener type L.
    struct ListenerList {
        explicit ListenerList(const ListenerSignature& listSignature) : signature(&listSignature) {}
        virtual ~ListenerList() = default;
        virtual bool empty() const = 0;

        const ListenerSignature* signature;
    };
    template <typename L>
    struct TypedListenerList final : ListenerList {
        TypedListenerList() : ListenerList(SignatureOf<L>()) {}
        bool empty() const override { return listeners.empty(); }

        std::vector<L> listeners;
    };

    // A broadcast's own copy of a listener list. Lists are short, so a few listeners live inline
    // and a broadcast allocates nothing.
    template <typename L>
    class InvocationList {
    public:
        InvocationList() = default;
        explicit InvocationList(const std::vector<L>& source) : size_(source.size()) {
            static_assert(std::is_nothrow_copy_constructible_v<L>);
            void* storage = inline_;
            if (size_ > kInlineCapacity) storage = std::allocator<L>().allocate(size_);
            std::byte* slot = static_cast<std::byte*>(storage);
            for (const L& listener : source) {
                ::new (static_cast<void*>(slot)) L(listener);
                slot += sizeof(L);
            }
            data_ = std::launder(static_cast<L*>(storage));
        }
        ~InvocationList() {
            std::destroy_n(data_, size_);
            if (size_ > kInlineCapacity) std::allocator<L>().deallocate(data_, size_);
        }
        InvocationList(const InvocationList&) = delete;
        InvocationList& operator=(const InvocationList&) = delete;

        std::size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        const L& operator[](std::size_t i) const { return data_[i]; }
        const L* begin() const { return data_; }
        const L* end() const { return data_ + size_; }

    private:
        static constexpr std::size_t kInlineCapacity = 8;

        std::size_t size_ = 0;
        L* data_ = nullptr;  // inline_ or a heap block of size_
        alignas(L) std::byte inline_[kInlineCapacity * sizeof(L)];
    };

    // Orders names by length first: a broadcast's lookup then compares mostly lengths, and the
    // characters only of names as long as its own.
    struct EventNameOrder {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const {
            return a.size() != b.size() ? a.size() < b.size() : a < b;
        }
    };
    using EventTable = std::map<std::string, std::unique_ptr<ListenerList>, EventNameOrder>;

    // Event name -> its listeners. An entry lives from the first registration under a name until
    // its last listener is removed; nothing clears the table.
    static EventTable eventTable;
    // The mode of every broadcast that names none, read at each broadcast.
    static inline MessengerMode DEFAULT_MODE = MessengerMode::DONT_REQUIRE_LISTENER;

    template <typename L>
    static const ListenerSignature& SignatureOf() {
        static constexpr ListenerSignature signature{&typeid(L), &L::TypeName, &MakeList<L>};
        return signature;
    }

    template <typename L>
    static void AddListener(std::string_view eventType, L callback) {
        auto& list = static_cast<TypedListenerList<L>&>(OnListenerAdding(eventType, SignatureOf<L>()));
        try {
            list.listeners.push_back(std::move(callback));
        } catch (...) {
            OnListenerRemoved(eventType);  // drop the entry if this step created it
            throw;
        }
    }

    // Removes the last registration equal to `handler`; none equal is not an error.
    template <typename L>
    static void RemoveListener(std::string_view eventType, const L& handler) {
        auto& list = static_cast<TypedListenerList<L>&>(OnListenerRemoving(eventType, SignatureOf<L>()));
        auto& listeners = list.listeners;
        const auto last = std::find(listeners.rbegin(), listeners.rend(), handler);
        if (last != listeners.rend()) listeners.erase(std::next(last).base());
        OnListenerRemoved(eventType);
    }

    // A copy of the name's listeners as `L`, empty when the name has no entry. Throws the
    // broadcast-signature BroadcastException when they are not `L`.
    template <typename L>
    static InvocationList<L> GetInvocationList(std::string_view eventType) {
        const auto entry = eventTable.find(eventType);
        return Snapshot<L>(eventType, entry == eventTable.end() ? nullptr : entry->second.get());
    }

    // Finds or creates the entry and checks the signature; returns the list to append to.
    static ListenerList& OnListenerAdding(std::string_view eventType,
                                          const ListenerSignature& listenerBeingAdded);
    // Checks that the entry exists, is not empty and has the signature; returns its list.
    static ListenerList& OnListenerRemoving(std::string_view eventType,
                                            const ListenerSignature& listenerBeingRemoved);
    // Erases the entry when its list is empty.
    static void OnListenerRemoved(std::string_view eventType);
    // Checks the mode; returns the name's list, or null when it has no entry.
    static const ListenerList* OnBroadcasting(std::string_view eventType, MessengerMode mode);
    static BroadcastException CreateBroadcastSignatureException(std::string_view eventType);

private:
    template <typename... Args>
    friend class Messenger;

    template <typename L>
    static std::unique_ptr<ListenerList> MakeList() {
        return std::make_unique<TypedListenerList<L>>();
    }

    template <typename L>
    static InvocationList<L> Snapshot(std::string_view eventType, const ListenerList* list) {
        if (list == nullptr || list->empty()) return InvocationList<L>();
        if (*list->signature->type != typeid(L)) throw CreateBroadcastSignatureException(eventType);
        return InvocationList<L>(static_cast<const TypedListenerList<L>&>(*list).listeners);
    }
};
