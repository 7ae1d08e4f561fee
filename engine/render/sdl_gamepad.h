#pragma once
// A gamepad as the pointer: the left stick (or the d-pad) moves a cursor over the window and
// the south face button (A on most pads) is the finger, pressed while the button is held.
// Pads come and go while the game runs; the first one plugged in is used.
//
// Where the pad has rumble motors they become the haptics back end's motor: while a pad is
// in use, every haptic request the game makes also rumbles it (the request still reaches the
// back end that was installed, so records and traces do not change).
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/platform/window_input.h"

struct SDL_Window;
struct _SDL_GameController;
union SDL_Event;

namespace eng {

class SdlGamepad {
public:
    SdlGamepad();
    ~SdlGamepad();
    SdlGamepad(const SdlGamepad&) = delete;
    SdlGamepad& operator=(const SdlGamepad&) = delete;

    // Takes the pad events among SDL's (true when `event` was one of them); the button becomes
    // a press or release at the cursor.
    bool Handle(const SDL_Event& event, std::vector<WindowEvent>& out, SDL_Window* window, glm::ivec2 screen,
                glm::ivec4 viewport);
    // Once a frame, after the events: moves the cursor by the stick's deflection.
    void Move(std::vector<WindowEvent>& out, SDL_Window* window, glm::ivec2 screen, glm::ivec4 viewport);

    bool connected() const { return pad_ != nullptr; }

private:
    void Open(int deviceIndex);
    void Close();
    WindowEvent PointerEvent(WindowEvent::Kind kind, SDL_Window* window, glm::ivec2 screen,
                             glm::ivec4 viewport) const;

    _SDL_GameController* pad_ = nullptr;
    std::int32_t padId_ = -1;
    bool started_ = false;
    bool pressed_ = false;
    bool cursorPlaced_ = false;
    glm::vec2 cursor_{0.0f};  // window units, origin top left
    std::uint64_t lastMoveTicks_ = 0;
};

}  // namespace eng
