#include "engine/core/log.h"

#include <utility>
#include <vector>

namespace eng {
namespace {

struct SinkEntry {
    Log::SinkId id;
    Log::Sink sink;
};

std::vector<SinkEntry>& Sinks() {
    static std::vector<SinkEntry> sinks;
    return sinks;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Message:
            return "message";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "message";
}

void Log::Message(const std::string& text) { Write(LogLevel::Message, text); }
void Log::Warning(const std::string& text) { Write(LogLevel::Warning, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, const std::string& text) {
    // Index loop: a sink that logs again appends nothing to the sink list, but copying the
    // list would cost an allocation per line.
    auto& sinks = Sinks();
    for (std::size_t i = 0; i < sinks.size(); ++i) sinks[i].sink(level, text);
}

Log::SinkId Log::AddSink(Sink sink) {
    static SinkId next = 1;
    Sinks().push_back({next, std::move(sink)});
    return next++;
}

void Log::RemoveSink(SinkId id) {
    auto& sinks = Sinks();
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (it->id == id) {
            sinks.erase(it);
            return;
        }
    }
}

}  // namespace eng
