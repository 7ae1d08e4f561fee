#pragma once
// The event bus: a process-wide, string-keyed publish/subscribe service through which components
// talk without holding references to each other. Events are the constants of event_names.h,
// each with its payload types (event.h): given one, Broadcast and AddListener refuse another
// payload at compile time. A plain name is still taken, checked at run time as below. A
// component holds its registrations in a Subscription (subscription.h).
//
//   using StateEvent = Messenger<GameState, GameState>;
//   StateEvent::Broadcast(EventName::PreGameStateChange, next, previous);
//
//   void LevelManager::OnEnabled() {   // subscription_ is a member Subscription bound to this
//       subscription_.Listen(EventName::PreGameStateChange, this, &LevelManager::OnGameStateChange);
//   }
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
#include "game/core/event.h"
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

    // The same for an event of the catalogue, whose payload must be `Args...`.
    static void AddListener(const Event<Args...>& event, Listener handler) {
        AddListener(event.name(), std::move(handler));
    }
    static void RemoveListener(const Event<Args...>& event, const Listener& handler) {
        RemoveListener(event.name(), handler);
    }
    static void Broadcast(const Event<Args...>& event, const Args&... args) {
        Broadcast(event.name(), args...);
    }
    static void Broadcast(const Event<Args...>& event, const Args&... args, MessengerMode mode) {
        Broadcast(event.name(), args..., mode);
    }
    // An event of another payload: a compile error naming the mistake, not a run-time one.
    template <typename... Other, typename... Given>
    requires(!std::is_same_v<Event<Other...>, Event<Args...>>) static void Broadcast(const Event<Other...>&,
                                                                                     const Given&...) {
        static_assert(kEventPayloadMismatch<Other...>, "Messenger: the event carries another payload");
    }
    template <typename... Other, typename Handler>
    requires(!std::is_same_v<Event<Other...>, Event<Args...>>) static void AddListener(const Event<Other...>&,
                                                                                       Handler) {
        static_assert(kEventPayloadMismatch<Other...>, "Messenger: the event carries another payload");
    }
};
