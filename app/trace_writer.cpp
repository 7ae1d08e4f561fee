/*
 * Turns bus broadcasts, haptic requests and log lines into JSON lines in one output file. The
 * constructor registers three callbacks that hold this object's address; each stamps its line from
 * the world's clock at the moment of the call and passes it to WriteLine. The destructor takes all
 * three off again, or a later event would call into a dead writer.
 */
#include "app/trace_writer.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/platform/haptics.h"
#include "engine/scene/world.h"
#include "game/core/broadcast_trace.h"

namespace {

// Microseconds are plenty for a trace and keep the lines readable.
double Rounded(double seconds) { return std::round(seconds * 1e6) / 1e6; }

// With the clock at frame 41, a line from inside the frame gets 41 and one after it gets 42.
nlohmann::ordered_json Stamp(const eng::World& world) {
    nlohmann::ordered_json line;
    // Script actions and the quit happen between frames: they carry the frame that follows.
    line["frame"] = world.clock().frameNumber() + (world.inFrame() ? 0 : 1);
    line["t"] = Rounded(world.clock().gameTime());
    line["rt"] = Rounded(world.clock().realTime());
    return line;
}

}  // namespace

TraceWriter::TraceWriter(std::unique_ptr<OutputFile> out, const eng::World& world)
    : out_(std::move(out)), world_(world) {
    BroadcastTrace::SetObserver([this](const std::string& eventType, const nlohmann::json& args) {
        nlohmann::ordered_json line = Stamp(world_);
        line["event"] = eventType;
        line["args"] = args;
        WriteLine(line.dump());
    });
    eng::Haptics::SetObserver([this](const eng::HapticRequestSeen& request) {
        nlohmann::ordered_json line = Stamp(world_);
        line["haptic"] = request.haptic;
        if (request.haptic == "Continuous") {
            line["intensity"] = request.intensity;
            line["sharpness"] = request.sharpness;
            line["duration"] = request.duration;
        }
        WriteLine(line.dump());
    });
    sink_ = eng::Log::AddSink([this](eng::LogLevel level, const std::string& text) {
        nlohmann::ordered_json line = Stamp(world_);
        line["log"] = eng::LogLevelName(level);
        line["text"] = text;
        // Log text may hold bytes that are not UTF-8, on which dump throws by default; here they
        // are replaced instead.
        WriteLine(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    });
}

TraceWriter::~TraceWriter() {
    BroadcastTrace::SetObserver(nullptr);
    eng::Haptics::SetObserver(nullptr);
    eng::Log::RemoveSink(sink_);
}

void TraceWriter::WriteLine(const std::string& json) { out_->Write(json + '\n'); }
