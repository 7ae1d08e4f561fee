/*
 * Turns what a run plays into script lines, one JSON object each, with the frame number first.
 * Debug, Line and Input start from At, add their own action and pass the text to Write at once, so
 * the only state kept between calls is the quit flag. Line sets that flag when the script's own
 * quit passes through, and Quit, called at the end, then adds nothing.
 */
#include "app/script_recorder.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "app/script_player.h"
#include "engine/input/input.h"

namespace {

nlohmann::ordered_json At(std::int64_t frame) {
    nlohmann::ordered_json line;
    line["frame"] = frame;
    return line;
}

}  // namespace

ScriptRecorder::ScriptRecorder(std::unique_ptr<OutputFile> out) : out_(std::move(out)) {}

void ScriptRecorder::Write(const std::string& line) {
    // Unbuffered, so that a run that ends badly still leaves what it played.
    out_->Write(line + '\n');
}

void ScriptRecorder::Debug(std::int64_t frame, const std::string& command, float value) {
    auto line = At(frame);
    line["debug"] = command;
    if (command == "Progress") line["value"] = value;
    Write(line.dump());
}

void ScriptRecorder::Line(std::int64_t frame, const ScriptLine& applied) {
    auto line = At(frame);
    line[applied.action] = applied.value;
    Write(line.dump());
    if (applied.action == "app" && applied.value == "quit") quitWritten_ = true;
}

void ScriptRecorder::Input(std::int64_t frame, const eng::Input& input) {
    // Only reads the queues, so the frame still gets its input. Pointer lines come before key
    // lines, whatever order they were queued in.
    for (const auto& event : input.queuedPointer()) {
        auto line = At(frame);
        line["pointer"] = event.kind == eng::Input::PointerEvent::Down ? "down"
                          : event.kind == eng::Input::PointerEvent::Up ? "up"
                                                                       : "move";
        // A float widened to double prints in full and reads back as the same float.
        line["x"] = event.position.x;
        line["y"] = event.position.y;
        Write(line.dump());
    }
    for (const auto& key : input.queuedKeys()) {
        auto line = At(frame);
        line["key"] = key;
        Write(line.dump());
    }
}

void ScriptRecorder::Quit(std::int64_t frame) {
    if (quitWritten_) return;
    quitWritten_ = true;
    auto line = At(frame);
    line["app"] = "quit";
    Write(line.dump());
}
