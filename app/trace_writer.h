#pragma once
// --trace FILE: one JSON line per bus broadcast and per log line, in the order they happen:
//   {"frame":F,"t":game time,"rt":real time,"event":"Name","args":[...]}
//   {"frame":F,"t":...,"rt":...,"log":"message"|"warning"|"error","text":"..."}
// Lines are flushed as written, so a run that stops early still leaves a usable trace.
#include <memory>
#include <string>

#include "app/output_file.h"
#include "engine/core/log.h"

namespace eng {
class World;
}

class TraceWriter {
public:
    TraceWriter(std::unique_ptr<OutputFile> out, const eng::World& world);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    const OutputFile& file() const { return *out_; }

private:
    void WriteLine(const std::string& json);

    std::unique_ptr<OutputFile> out_;
    const eng::World& world_;  // outlives this writer
    eng::Log::SinkId sink_ = 0;
};
