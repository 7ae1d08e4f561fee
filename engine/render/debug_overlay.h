#pragma once
// The developer overlay of the window (F1): frame timing and renderer counters, the camera
// menu (the main camera's pose, the live virtual camera and its blend, every virtual camera
// with a button to make it live), and the items that game code put in the DebugMenu
// (engine/debug/debug_menu.h), drawn with Dear ImGui over the game's picture.
//
// Only this file and its .cpp know ImGui. Presses and slider changes call back while the
// overlay draws, which the window loop does between frames.
#include <memory>

#include "engine/render/frame_stats.h"

union SDL_Event;

namespace eng {

class SdlWindow;
class World;

class DebugOverlay {
public:
    // Needs the window's GL context current; installs itself as the window's event filter.
    explicit DebugOverlay(SdlWindow& window);
    ~DebugOverlay();
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    void Toggle() { visible_ = !visible_; }
    bool visible() const { return visible_; }

    // Draws into the window's framebuffer (bound by the caller) when visible. `frameMs` is the
    // CPU time of the frame just drawn (its update and render), when the caller measured it.
    void Draw(World& world, const FrameStats& stats, float frameSeconds, double frameMs = 0.0);

private:
    bool Filter(const SDL_Event& event);

    SdlWindow& window_;
    bool visible_ = false;
    float smoothedFrame_ = 1.0f / 60.0f;
};

}  // namespace eng
