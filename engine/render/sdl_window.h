#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context (functions loaded through GLEW),
// resizable, high-DPI aware, vsync when the driver offers it.
//
// Touch, mouse and keyboard become WindowEvents (window_input.h): touches by finger id, the
// left mouse button as the mouse pointer (mouse events that SDL makes up from touches are
// dropped, so a tap is not seen twice), Escape and the Android back button as "Escape", focus,
// minimise, background and close as what they are. F11 and Alt+Enter toggle full screen (the
// window's own business: the game never sees those keys); a gamepad is a pointer too
// (sdl_gamepad.h).
#include <functional>
#include <memory>
#include <string>

#include "engine/render/sdl_gamepad.h"
#include "engine/render/window.h"

struct SDL_Window;
union SDL_Event;

namespace eng {

class SdlWindow final : public Window {
public:
    // nullptr when there is no display or no usable GL context; `whyNot` says which, in one line.
    static std::unique_ptr<SdlWindow> Open(const WindowSettings& settings, std::string& whyNot);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void PollEvents(std::vector<WindowEvent>& out, glm::ivec2 screen, glm::ivec4 viewport) override;
    glm::ivec2 drawableSize() const override;
    void SwapBuffers() override;
    bool vsync() const override { return vsync_; }

    // Full screen at the desktop's resolution, or back to the window it was.
    void ToggleFullscreen();
    bool fullscreen() const;

    // Each native event goes to the filter first; when it returns true the game does not see
    // it (the debug overlay keeps clicks on its own panels).
    void SetEventFilter(std::function<bool(const SDL_Event&)> filter) { filter_ = std::move(filter); }
    SDL_Window* native() const { return window_; }
    void* glContext() const { return context_; }

private:
    SdlWindow(SDL_Window* window, void* context, bool vsync)
        : window_(window), context_(context), vsync_(vsync) {}

    SDL_Window* window_;
    void* context_;
    bool vsync_;
    std::function<bool(const SDL_Event&)> filter_;
    std::unique_ptr<SdlGamepad> gamepad_;
};

// The engine's name of an SDL key code ("Escape", "F1", "A", "Space", ...); empty for keys the
// game has no name for.
std::string EngineKeyName(int sdlKeycode);

}  // namespace eng
