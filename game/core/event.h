#pragma once
// One event of the bus: its name, which traces and recorded runs show, and the payload it
// carries, as the template's types. Messenger and Subscription take an Event where they take a
// name, and refuse at compile time a payload other than the event's:
//
//   inline constexpr Event<float> OnGUIProgressChanged{"OnGUIProgressChanged"};
//   Messenger<float>::Broadcast(EventName::OnGUIProgressChanged, 0.5f);  // compiles
//   Messenger<bool>::Broadcast(EventName::OnGUIProgressChanged, true);   // does not
//
// The payload types may be incomplete where an event is declared.
#include <string_view>

template <typename... Args>
class Event {
public:
    constexpr explicit Event(std::string_view name) : name_(name) {}
    constexpr std::string_view name() const { return name_; }

private:
    std::string_view name_;
};

// For static_asserts that must fail only when instantiated.
template <typename...>
inline constexpr bool kEventPayloadMismatch = false;
