#pragma once
// The game's window, as the frame loop sees it: events in, a picture out. The desktop build
// implements it with SDL (sdl_window.h); the browser supplies its own.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/platform/window_input.h"

namespace eng {

struct WindowSettings {
    std::string title;          // the executable names its window
    glm::ivec2 size{540, 960};  // window units (points); the drawable may hold more pixels
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;    // for tests: a GL context without a visible window
    bool openGlEs = false;  // an OpenGL ES 3.0 context, as browsers give (tests of the ES subset)
};

class Window {
public:
    virtual ~Window() = default;

    // The native events since the last call, appended to `out`. Pointer positions are pixels of
    // a screen `screen` pixels large, shown at `viewport` (x, y from the drawable's bottom left,
    // width, height in drawable pixels).
    virtual void PollEvents(std::vector<WindowEvent>& out, glm::ivec2 screen, glm::ivec4 viewport) = 0;
    // Pixels of the window's framebuffer (more than its size in points on a high-DPI display).
    virtual glm::ivec2 drawableSize() const = 0;
    virtual void SwapBuffers() = 0;
    // Whether buffer swaps wait for the display; when not, the caller paces frames itself.
    virtual bool vsync() const = 0;
};

}  // namespace eng
