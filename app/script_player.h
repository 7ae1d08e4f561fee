#pragma once
// Plays a --script file: JSON lines, each {"frame": F, ...} with one action:
//   "pointer": "down" | "move" | "up" with "x", "y" (pixels, origin bottom left)
//   "tap": "ObjectName"   down at the centre of that UI object in frame F, up in frame F + 1
//   "key": "Escape"
//   "app": "pause" | "resume" | "quit"
//   "debug": "ForceSubtaskDone" | "Progress" (with "value")
// The whole file is checked when it loads; a bad line is one error (file:line: reason).
// Actions of frame F are applied just before frame F runs.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/tap_injector.h"

namespace eng {
class World;
}

struct ScriptLine {
    std::int64_t frame = 0;
    int lineNumber = 0;
    std::string action;  // "pointer", "tap", "key", "app", "debug"
    std::string value;   // the action's text: "down", an object name, a key, "pause", a command
    float x = 0.0f;
    float y = 0.0f;
    float number = 0.0f;  // "value" of a debug line
};

// What the script asks of the game beyond input; the runner supplies these.
struct ScriptHooks {
    std::function<void()> quit;
    // Returns false when no UI object of that name can be tapped (logged by the player).
    std::function<bool(const std::string& objectName, float& x, float& y)> findTapPoint;
    std::function<void(const std::string& command, float value)> debug;
    // Told of the lines that are not input and not debug commands (app lines, taps of no
    // object), as they are applied: a recording keeps them as they stand.
    std::function<void(const ScriptLine& line)> applied;
};

class ScriptPlayer {
public:
    // Throws std::invalid_argument with "file:line: reason".
    static ScriptPlayer Load(const std::string& path);
    static ScriptPlayer Parse(const std::string& text, const std::string& fileName);
    // Read as a stream: a script of any length needs memory for its lines' actions only.
    static ScriptPlayer Parse(std::istream& in, const std::string& fileName);
    static constexpr std::size_t kMaxScriptLineBytes = 64 * 1024;
    // Far above any recording of a few levels; a bigger file is refused before it is read.
    static constexpr std::size_t kMaxScriptBytes = 64 * 1024 * 1024;

    // Applies the lines of `frame`; returns false once a quit was applied.
    bool ApplyFrame(std::int64_t frame, eng::World& world, const ScriptHooks& hooks);
    std::int64_t lastFrame() const { return lines_.empty() ? 0 : lines_.back().frame; }

private:
    std::vector<ScriptLine> lines_;  // by frame, then file order
    std::size_t next_ = 0;
    TapInjector taps_;
};
