#pragma once
// Window mode of tidyplot: the game in a window, drawn by the engine's renderer.
//
// The runner's frame loop stays the same in both modes; around each frame the window loop
//   - before it, feeds the window's events into the world (touch, mouse, keys, focus, close)
//     and follows the window's size;
//   - gives the frame its delta: the real time since the last frame, at most kMaxFrameDelta
//     (a long stall slows the game rather than jumping it), or exactly 1/60 s when a script
//     plays, so a scripted run traces the same as a headless one;
//   - after it, shows the picture, draws the debug overlay (F1), writes the --screenshot
//     of frame --at-frame, swaps buffers and keeps to the target frame rate;
//   - with a stats stream, writes one JSON line per drawn frame: {"frame": F, "drawCalls": N,
//     "triangles": N, "frameMs": the frame's CPU time, "renderMs": the render pass's}.
//
// A scripted run is a replay: the window's own pointer, keys and focus do not reach the game,
// and the world's screen keeps the size a headless run would have (--size, else the headless
// default), whatever the window's size; closing the window still quits.
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "app/command_line.h"
#include "engine/platform/audio.h"

namespace eng {
class World;
}  // namespace eng

class WindowLoop {
public:
    static constexpr float kMaxFrameDelta = 0.1f;

    // nullptr when there is no display (or this build has no window, or its window module does
    // not load); `whyNot` says why. The window loop and the renderer live in a module of their
    // own, libtidyplot-window.so beside the executable, loaded here on the first call: a headless
    // run never loads SDL2, OpenGL and the rest of the display stack.
    static std::unique_ptr<WindowLoop> Open(const CommandLine& commandLine, eng::World& world,
                                            std::string& whyNot);
    virtual ~WindowLoop() = default;

    // False once the player closed the window.
    virtual bool BeforeFrame() = 0;
    virtual float FrameDelta() = 0;
    // False when the run should end now (the screenshot frame has been written).
    virtual bool AfterFrame(std::int64_t frame) = 0;
    // Where the stats lines go (the caller keeps the stream; null: nowhere). A loop that keeps
    // no stats (the browser's) ignores it.
    virtual void WriteStatsTo(std::ostream* /*out*/) {}
    // The window's audio device, not started; a machine without one gives an output that does
    // not start, and the run is silent. A loop with no device of its own gives none.
    virtual std::unique_ptr<eng::AudioOutput> AudioDevice() { return nullptr; }
};

// The window module's entry point, found by name once the module is loaded: a new window loop
// for the caller to own, or nullptr with `whyNot`.
using TidyOpenWindowLoopFunction = WindowLoop* (*)(const CommandLine&, eng::World&, std::string& whyNot);
inline constexpr const char* kTidyOpenWindowLoopName = "TidyOpenWindowLoop";
inline constexpr const char* kTidyWindowModuleFile = "libtidyplot-window.so";
