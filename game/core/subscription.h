#pragma once
// A component's registrations on the event bus, as one object that removes them itself.
//
//   class GUIProgressBar : public eng::Component {
//       Subscription subscription_{*this};  // bound: let go whenever the bar is disabled
//   };
//   void GUIProgressBar::OnEnabled() {
//       subscription_.Listen(EventName::OnGUIProgressChanged, this, &GUIProgressBar::OnGUIProgressChanged);
//   }
//
// Reset removes every listener that Listen added, in the order they were added; the destructor
// does the same, so a registration cannot outlive its subscription. A subscription bound to a
// component resets itself just after each of the component's OnDisabled, so listeners added in
// OnEnabled live exactly while the component is enabled, with no OnDisabled to write. Removal keeps the bus's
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

#include "engine/scene/component.h"
#include "game/core/messenger.h"

class Subscription : private eng::DisablingWatcher {
public:
    Subscription() = default;
    // Bound to `owner`: resets itself each time the owner is disabled. A member of the owner.
    explicit Subscription(eng::Component& owner);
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
    // The same for an event of the catalogue: the handler's parameters (without const&) must be
    // the event's payload, or this does not compile.
    template <typename... Args, typename Owner, typename Class, typename... Params>
    Subscription& Listen(const Event<Args...>& event, Owner* owner, void (Class::*method)(Params...)) {
        static_assert(std::is_same_v<Event<Args...>, Event<std::remove_cvref_t<Params>...>>,
                      "Subscription: the handler takes another payload than the event carries");
        return Listen<Args...>(event.name(), Callback<Args...>(owner, method));
    }
    template <typename... Args, typename Owner, typename Class, typename... Params>
    Subscription& Listen(const Event<Args...>& event, const Owner* owner,
                         void (Class::*method)(Params...) const) {
        static_assert(std::is_same_v<Event<Args...>, Event<std::remove_cvref_t<Params>...>>,
                      "Subscription: the handler takes another payload than the event carries");
        return Listen<Args...>(event.name(), Callback<Args...>(owner, method));
    }
    template <typename... Args>
    Subscription& Listen(const Event<Args...>& event, Callback<Args...> listener) {
        return Listen<Args...>(event.name(), std::move(listener));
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
    void OnOwnerDisabled() override { Reset(); }

    eng::Component* owner_ = nullptr;              // the component bound to, if any
    std::vector<std::function<void()>> removals_;  // one per registration, in registration order
};
