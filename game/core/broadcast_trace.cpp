#include "game/core/broadcast_trace.h"

#include <utility>

BroadcastTrace::Observer BroadcastTrace::observer;

void BroadcastTrace::SetObserver(Observer newObserver) { observer = std::move(newObserver); }

void BroadcastTrace::Notify(std::string_view eventType, const nlohmann::json& args) {
    // A copy, so an observer may replace itself while it is called.
    const Observer current = observer;
    current(std::string(eventType), args);
}
