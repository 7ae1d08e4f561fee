/*
 * Listens to bus broadcasts and log messages and writes each as one stamped JSON line. Both
 * callbacks run through Stamp and WriteLine into the same stream, which keeps the two kinds in the
 * order they happened.
 */
#include "app/trace_writer.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/scene/world.h"
#include "game/core/broadcast_trace.h"

namespace {

// Microseconds are plenty for a trace and keep the lines readable.
double Rounded(double seconds) { return std::round(seconds * 1e6) / 1e6; }

nlohmann::ordered_json Stamp(const eng::World& world) {
    nlohmann::ordered_json line;
    // Script actions and the quit happen between frames: they carry the frame that follows.
    line["frame"] = world.clock().frameNumber() + (world.inFrame() ? 0 : 1);
    // Rounded turns 0.0166667 into 0.016667.
    line["t"] = Rounded(world.clock().gameTime());
    line["rt"] = Rounded(world.clock().realTime());
    return line;
}

}  // namespace

TraceWriter::TraceWriter(const std::string& path, const eng::World& world) : out_(path), world_(world) {
    // Thrown before either callback is registered, so a failed construction leaves none behind.
    if (!out_) throw std::invalid_argument("--trace: cannot create '" + path + "'");
    BroadcastTrace::SetObserver([this](const std::string& eventType, const nlohmann::json& args) {
        nlohmann::ordered_json line = Stamp(world_);
        line["event"] = eventType;
        line["args"] = args;
        WriteLine(line.dump());
    });
    sink_ = eng::Log::AddSink([this](eng::LogLevel level, const std::string& text) {
        nlohmann::ordered_json line = Stamp(world_);
        line["log"] = eng::LogLevelName(level);
        line["text"] = text;
        // Log text may hold bytes that are not UTF-8, on which a plain dump throws; this handler
        // writes a replacement character instead.
        WriteLine(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    });
}

TraceWriter::~TraceWriter() {
    // Both callbacks hold this, so they must be gone before the writer is.
    BroadcastTrace::SetObserver(nullptr);
    eng::Log::RemoveSink(sink_);
}

void TraceWriter::WriteLine(const std::string& json) {
    out_ << json << '\n';
    out_.flush();
}
