#pragma once
// The event bus: a process-wide, string-keyed publish/subscribe service through which components
// talk without holding references to each other. Event names are the constants of
// event_names.h; a component holds its registrations in a Subscription (subscription.h).
//
//   using StateEvent = Messenger<GameState, GameState>;
//   StateEvent::Broadcast(EventNames::PreGameStateChange, next, previous);
//
//   void LevelManager::OnEnabled() {   // subscription_ is a member Subscription
//       subscription_.Listen(EventNames::PreGameStateChange, this, &LevelManager::OnGameStateChange);
//   }
//   void LevelManager::OnDisabled() { subscription_.Reset(); }
//
// A listener is an owner and a handler (messenger_listener.h). The same listener added twice is
// called twice. All listeners of one name share one payload signature; misuse throws
// MessengerInternal::ListenerException or BroadcastException (messenger_table.h) and leaves
// the table as it was.
//
// A broadcast calls, in registration order and on the caller's thread, a copy of the name's list
// taken when it starts. Listeners may broadcast, add and remove meanwhile; what they change
// applies from the next broadcast, and a listener removed meanwhile is still called in the
// running one. So an owner must outlive every broadcast it is listed in: World::Destroy (end of
// frame) keeps that promise, DestroyAtOnce from inside a listener does not. An exception
// thrown by a listener ends the broadcast at once and reaches the sender.
//
// Single-threaded: main thread only, no locks.
#include <string_view>
#include <type_traits>
#include <utility>

#include "game/core/broadcast_trace.h"
#include "game/core/messenger_listener.h"
#include "game/core/messenger_table.h"

// The front end for events with the payload `Args...`; Messenger<> carries none.
template <typename... Args>
class Messenger {
    static_assert((std::is_same_v<Args, std::remove_cvref_t<Args>> && ...),
                  "Messenger: payload types are plain value types (no const, no references)");

public:
    using Listener = Callback<Args...>;

    static void AddListener(std::string_view eventType, Listener handler) {
        MessengerInternal::AddListener(eventType, std::move(handler));
    }
    static void RemoveListener(std::string_view eventType, const Listener& handler) {
        MessengerInternal::RemoveListener(eventType, handler);
    }

    static void Broadcast(std::string_view eventType, const Args&... args) {
        Broadcast(eventType, args..., MessengerInternal::DEFAULT_MODE);
    }
    static void Broadcast(std::string_view eventType, const Args&... args, MessengerMode mode) {
        const MessengerInternal::ListenerList* list = MessengerInternal::OnBroadcasting(eventType, mode);
        const auto listeners = MessengerInternal::Snapshot<Listener>(eventType, list);
        BroadcastTrace::Report(eventType, args...);
        for (const Listener& listener : listeners) listener(args...);
    }
};
