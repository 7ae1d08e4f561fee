#pragma once
// A component's registrations on the event bus, as one object that removes them itself.
//
//   void GUIProgressBar::OnEnabled() {
//       subscription_.Listen(EventName::OnGUIProgressChanged, this, &GUIProgressBar::OnGUIProgressChanged);
//   }
//   void GUIProgressBar::OnDisabled() { subscription_.Reset(); }
//
// Reset removes every listener that Listen added, in the order they were added; the destructor
// does the same, so a registration cannot outlive its subscription. Removal keeps the bus's
// rules: a listener removed during a broadcast is still called in the running one.
//
// Single-threaded, like the bus. Not copyable: each registration is removed exactly once.
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/core/messenger.h"

class Subscription {
public:
    Subscription() = default;
    ~Subscription();
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    // Registers `owner->*method` under `eventType`; the payload types are the handler's
    // parameters without const&. Throws the bus's ListenerException when the name's listeners
    // have another signature, and then registers nothing.
    template <typename Owner, typename Class, typename... Params>
    Subscription& Listen(std::string_view eventType, Owner* owner, void (Class::*method)(Params...)) {
        return Listen<std::remove_cvref_t<Params>...>(
            eventType, Callback<std::remove_cvref_t<Params>...>(owner, method));
    }
    template <typename Owner, typename Class, typename... Params>
    Subscription& Listen(std::string_view eventType, const Owner* owner,
                         void (Class::*method)(Params...) const) {
        return Listen<std::remove_cvref_t<Params>...>(
            eventType, Callback<std::remove_cvref_t<Params>...>(owner, method));
    }
    // Registers `listener` for broadcasts of `Args...`: `Listen<float>(name, {&key, lambda})`.
    template <typename... Args>
    Subscription& Listen(std::string_view eventType, Callback<Args...> listener) {
        std::function<void()> removal = [name = std::string(eventType), listener] {
            Messenger<Args...>::RemoveListener(name, listener);
        };
        removals_.reserve(removals_.size() + 1);  // so that keeping the removal cannot fail
        Messenger<Args...>::AddListener(eventType, std::move(listener));
        removals_.push_back(std::move(removal));
        return *this;
    }

    // Removes every listener added since the last Reset. When a removal throws (someone else
    // removed the name's last listener), the others are still removed and the first error is
    // rethrown.
    void Reset();

    // True when it holds no registration.
    bool empty() const { return removals_.empty(); }

private:
    std::vector<std::function<void()>> removals_;  // one per registration, in registration order
};
