#pragma once
// Watching the event bus: one observer, called by every broadcast that passed its checks,
// before the broadcast's listeners, with the event name and the payload as a JSON array (the
// TraceValue form of each value, trace_value.h). The executable's --trace and the tests' event
// recorders use it; the bus works the same with or without one.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "game/core/trace_value.h"

class BroadcastTrace {
public:
    using Observer = std::function<void(const std::string& eventType, const nlohmann::json& args)>;

    // Replaces the observer; an empty function removes it.
    static void SetObserver(Observer newObserver);

    // Reports a broadcast of `args` under `eventType` when there is an observer; converts the
    // payload only then.
    template <typename... Args>
    static void Report(std::string_view eventType, const Args&... args) {
        if (!observer) return;
        nlohmann::json trace = nlohmann::json::array();
        (trace.push_back(TraceValue(args)), ...);
        Notify(eventType, trace);
    }

private:
    static void Notify(std::string_view eventType, const nlohmann::json& args);

    static Observer observer;
};
