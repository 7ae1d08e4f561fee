#pragma once
// The browser's window: a WebGL2 context on the page's canvas, the page's touch, mouse and key
// events, and its visibility, through emscripten's HTML5 interface. It is what SdlWindow is on
// the desktop, behind the same Window interface, so the frame loop and the renderer do not know
// which one they run on.
//
// The canvas fills the page's viewport (the page's style sheet does that); each PollEvents sets
// its drawing buffer to its CSS size times the device's pixel ratio, so the picture is sharp on
// a phone and follows resizes and rotations on the next frame.
//
// Input, in the engine's terms (window_input.h):
//   - touches are fingers by their identifier (the first one down is the pointer); the page
//     never scrolls or zooms under them, and the browser makes up no mouse events from them;
//   - the left mouse button is the mouse pointer;
//   - Escape and the browser's back gesture (which the page turns into a call of
//     tidy_web_back, see web_page.js) are the key "Escape";
//   - the page hidden (another tab, the home screen, the phone locked) is Minimized and visible
//     again Restored; the page closing is CloseRequested.
// Events are queued as they come and handed over at the next PollEvents, except those after
// which no frame may come (hidden, closing): those go to the urgent handler at once, so the game
// pauses and saves inside the browser's own event.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/window.h"

namespace eng {

class WebWindow final : public Window {
public:
    // nullptr when the browser gives no WebGL2 context; `whyNot` says so in one line.
    static std::unique_ptr<WebWindow> Open(std::string& whyNot);
    ~WebWindow() override;
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;

    void PollEvents(std::vector<WindowEvent>& out, glm::ivec2 screen, glm::ivec4 viewport) override;
    glm::ivec2 drawableSize() const override { return drawable_; }
    // The browser shows the canvas once the frame's callback returns: nothing to do.
    void SwapBuffers() override {}
    bool vsync() const override { return true; }

    // Receives the events that cannot wait for the next frame, as they happen.
    void SetUrgentHandler(std::function<void(const WindowEvent&)> handler) { urgent_ = std::move(handler); }

    // Entry points of the page and of the event callbacks (not for game code).
    void Queue(WindowEvent event, glm::vec2 cssPoint);
    void Urgent(const WindowEvent& event);
    // The canvas's drawing buffer set to its CSS size at the device's pixel ratio.
    void FollowCanvasSize();

private:
    WebWindow(int context) : context_(context) {}

    struct Pending {
        WindowEvent event;
        glm::vec2 css{0.0f};  // pointer kinds: the point in CSS pixels from the canvas's top left
    };

    int context_;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    glm::ivec2 drawable_{1, 1};
    glm::vec2 cssSize_{1.0f, 1.0f};
    std::vector<Pending> pending_;
    std::function<void(const WindowEvent&)> urgent_;
};

}  // namespace eng
