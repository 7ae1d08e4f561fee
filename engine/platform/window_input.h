#pragma once
// What a window tells the game, in the engine's terms, and how it reaches the world.
//
// A window back end (SDL on the desktop, the browser's own) translates its native events into
// WindowEvents with positions already in screen pixels (origin bottom left, y up) and hands
// them to a WindowInput, which keeps the rules in one place:
//   - the primary pointer is the first finger down, else the left mouse button; a second
//     finger, or the mouse while a finger is down, is ignored until the primary one lifts;
//   - losing the focus or being minimised pauses the application, getting both back resumes
//     it (World::SendAppPause, once per change); a press in progress is released then,
//     as its release would never arrive;
//   - a close request is a quit, reported by quitRequested();
//   - key names are the engine's ("Escape" for Escape and the phone's back button).
// With live input off (a scripted run) pointer, key and focus events are dropped, so a
// script plays the same whatever happens to the window; a close request still quits.
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>

namespace eng {

class Input;
class World;

struct WindowEvent {
    enum class Kind {
        MouseDown,  // the left button
        MouseMove,
        MouseUp,
        FingerDown,
        FingerMove,
        FingerUp,
        KeyDown,
        FocusLost,
        FocusGained,
        Minimized,
        Restored,
        CloseRequested,
    };

    Kind kind = Kind::MouseMove;
    glm::vec2 position{0.0f};  // screen pixels, origin bottom left (pointer kinds)
    std::int64_t finger = 0;   // the finger's id (finger kinds)
    std::string key;           // engine key name (KeyDown)
};

// A point in window coordinates (origin top left, in the window's own units) as screen
// pixels (origin bottom left) of a screen of `screen` pixels shown over the window's
// `viewport` (its part of the window, origin top left, same units).
glm::vec2 WindowPointToScreen(glm::vec2 point, glm::vec2 viewportOrigin, glm::vec2 viewportSize,
                              glm::ivec2 screen);

class WindowInput {
public:
    explicit WindowInput(bool liveInput = true) : liveInput_(liveInput) {}

    // Queues pointer and key events on the world's input (they apply at the next frame) and
    // sends pause changes to the world at once.
    void Apply(const WindowEvent& event, World& world);

    bool quitRequested() const { return quitRequested_; }
    bool paused() const { return focusLost_ || minimized_; }

private:
    enum class Primary { None, Mouse, Finger };

    void UpdatePause(World& world, bool wasPaused);
    void ReleasePrimary(Input& input);

    bool liveInput_;
    Primary primary_ = Primary::None;
    std::int64_t primaryFinger_ = 0;
    glm::vec2 lastPosition_{0.0f};
    bool focusLost_ = false;
    bool minimized_ = false;
    bool quitRequested_ = false;
};

}  // namespace eng
