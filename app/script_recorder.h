#pragma once
// --record FILE: writes the run's input as a --script, so that replaying it (with the same seed,
// size and content, without --autoplay) gives the same trace. Before each frame it writes what
// is queued for that frame (pointer events as "pointer" lines with their exact coordinates,
// keys), as they come the debug commands and the script's app lines, and at the end the quit
// in the frame that follows the last one run. Taps, the script's and the autoplay player's,
// are written as the pointer events they queue. Runs in a window on real time replay headless
// with other frame times, so only headless and scripted runs replay exactly.
#include <cstdint>
#include <memory>
#include <string>

#include "app/output_file.h"

namespace eng {
class Input;
}
struct ScriptLine;

class ScriptRecorder {
public:
    explicit ScriptRecorder(std::unique_ptr<OutputFile> out);

    void Debug(std::int64_t frame, const std::string& command, float value);
    void Line(std::int64_t frame, const ScriptLine& line);
    // The input queued for `frame`, just before it runs.
    void Input(std::int64_t frame, const eng::Input& input);
    void Quit(std::int64_t frame);

    const OutputFile& file() const { return *out_; }

private:
    void Write(const std::string& line);

    std::unique_ptr<OutputFile> out_;
    bool quitWritten_ = false;  // the script's own quit line was recorded
};
