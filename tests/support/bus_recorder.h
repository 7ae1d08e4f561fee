#pragma once
// Records every event-bus broadcast as "Name(arg, arg)" (trace forms of the payload) while it
// lives, for tests of the order of events.
#include <string>
#include <vector>

#include "game/core/broadcast_trace.h"

namespace testing_support {

// "Name(arg, arg)": a broadcast with the trace forms of its payload (texts unquoted).
inline std::string EventText(const std::string& name, const nlohmann::json& args) {
    std::string text = name + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) text += ", ";
        text += args[i].is_string() ? args[i].get<std::string>() : args[i].dump();
    }
    return text + ")";
}

class BusRecorder {
public:
    BusRecorder() {
        BroadcastTrace::SetObserver([this](const std::string& name, const nlohmann::json& args) {
            events.push_back(EventText(name, args));
        });
    }
    ~BusRecorder() { BroadcastTrace::SetObserver(nullptr); }
    BusRecorder(const BusRecorder&) = delete;
    BusRecorder& operator=(const BusRecorder&) = delete;

    // The recorded events whose name is one of `names`, in order.
    std::vector<std::string> Only(const std::vector<std::string>& names) const {
        std::vector<std::string> kept;
        for (const auto& e : events) {
            for (const auto& n : names) {
                if (e.compare(0, n.size() + 1, n + "(") == 0) kept.push_back(e);
            }
        }
        return kept;
    }
    void Clear() { events.clear(); }

    std::vector<std::string> events;
};

}  // namespace testing_support
