#pragma once
// --trace FILE: one JSON line per bus broadcast and per log line, in the order they happen:
//   {"frame":F,"t":game time,"rt":real time,"event":"Name","args":[...]}
//   {"frame":F,"t":...,"rt":...,"log":"message"|"warning"|"error","text":"..."}
// Lines are flushed as written, so a run that stops early still leaves a usable trace.
#include <fstream>
#include <string>

#include "engine/core/log.h"

namespace eng {
class World;
}

class TraceWriter {
public:
    // Throws std::invalid_argument when the file cannot be created.
    TraceWriter(const std::string& path, const eng::World& world);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

private:
    void WriteLine(const std::string& json);

    std::ofstream out_;
    const eng::World& world_;  // outlives this writer
    eng::Log::SinkId sink_ = 0;
};
