#pragma once
// The engine's log: three levels (message, warning, error) and any number of sinks.
//
// The log is process-wide, like the engine's own console: static game services log without
// holding a world. Sinks are called in the order they were added, on the calling thread
// (the game is single-threaded). A sink must not add or remove sinks while it is called.
#include <functional>
#include <string>

namespace eng {

enum class LogLevel { Message, Warning, Error };

const char* LogLevelName(LogLevel level);  // "message", "warning", "error"

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;
    using SinkId = int;

    static void Message(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    static void Write(LogLevel level, const std::string& text);

    // Returns an id for RemoveSink. The console sink (stderr) is not installed by default:
    // the executable adds it, tests usually do not.
    static SinkId AddSink(Sink sink);
    static void RemoveSink(SinkId id);
};

// Adds a sink for the lifetime of this object; tests use it to capture lines.
class ScopedLogSink {
public:
    explicit ScopedLogSink(Log::Sink sink) : id_(Log::AddSink(std::move(sink))) {}
    ~ScopedLogSink() { Log::RemoveSink(id_); }
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

private:
    Log::SinkId id_;
};

}  // namespace eng
