/*
 * Turns window events into queued input and pause changes for a World. Apply drops what the
 * current primary pointer or the live-input switch rules out, then queues the rest. Focus and
 * minimise events set two flags whose union is paused(); the world hears of it only when that
 * union changes, after any held press has been ended.
 */
#include "engine/platform/window_input.h"

#include "engine/scene/world.h"

namespace eng {

glm::vec2 WindowPointToScreen(glm::vec2 point, glm::vec2 viewportOrigin, glm::vec2 viewportSize,
                              glm::ivec2 screen) {
    // The floor keeps a viewport of zero width or height from dividing by zero.
    const glm::vec2 size = glm::max(viewportSize, glm::vec2(1e-6f));
    const glm::vec2 local = (point - viewportOrigin) / size;  // 0..1, top left
    // The y axis flips here: in a 400x200 viewport at the origin, point (100, 50) gives local
    // (0.25, 0.25), and on an 800x400 screen (200, 300).
    return {local.x * static_cast<float>(screen.x), (1.0f - local.y) * static_cast<float>(screen.y)};
}

void WindowInput::Apply(const WindowEvent& event, World& world) {
    using Kind = WindowEvent::Kind;
    if (event.kind == Kind::CloseRequested) {
        quitRequested_ = true;
        return;
    }
    if (!liveInput_) return;

    Input& input = world.input();
    const bool pointerEvent = event.kind != Kind::KeyDown && event.kind != Kind::FocusLost &&
                              event.kind != Kind::FocusGained && event.kind != Kind::Minimized &&
                              event.kind != Kind::Restored;
    if (pointerEvent) lastPosition_ = event.position;
    switch (event.kind) {
        case Kind::MouseDown:
            if (primary_ != Primary::None) return;
            primary_ = Primary::Mouse;
            input.QueuePointer(Input::PointerEvent::Down, event.position);
            return;
        case Kind::MouseMove:
            // Hovering moves the pointer too, as a mouse does; a finger owns it while down.
            if (primary_ == Primary::Finger) return;
            input.QueuePointer(Input::PointerEvent::Move, event.position);
            return;
        case Kind::MouseUp:
            if (primary_ != Primary::Mouse) return;
            primary_ = Primary::None;
            input.QueuePointer(Input::PointerEvent::Up, event.position);
            return;
        case Kind::FingerDown:
            // A finger refused here stays ignored even after the primary one lifts, since its
            // later moves and release match no primary; it has to go down again to count.
            if (primary_ != Primary::None) return;
            primary_ = Primary::Finger;
            primaryFinger_ = event.finger;
            input.QueuePointer(Input::PointerEvent::Down, event.position);
            return;
        case Kind::FingerMove:
            if (primary_ != Primary::Finger || event.finger != primaryFinger_) return;
            input.QueuePointer(Input::PointerEvent::Move, event.position);
            return;
        case Kind::FingerUp:
            // The id decides whose release ends the press: with finger 7 primary, lifting finger 9
            // changes nothing.
            if (primary_ != Primary::Finger || event.finger != primaryFinger_) return;
            primary_ = Primary::None;
            input.QueuePointer(Input::PointerEvent::Up, event.position);
            return;
        case Kind::KeyDown:
            if (!event.key.empty()) input.QueueKeyDown(event.key);
            return;
        case Kind::FocusLost:
        case Kind::FocusGained:
        case Kind::Minimized:
        case Kind::Restored: {
            // Read before the flags change, so that UpdatePause can tell a real change from a
            // repeat. Minimized then FocusLost pauses once; Restored alone keeps the pause, and
            // FocusGained after it resumes.
            const bool wasPaused = paused();
            if (event.kind == Kind::FocusLost || event.kind == Kind::Minimized) ReleasePrimary(input);
            if (event.kind == Kind::FocusLost) focusLost_ = true;
            if (event.kind == Kind::FocusGained) focusLost_ = false;
            if (event.kind == Kind::Minimized) minimized_ = true;
            if (event.kind == Kind::Restored) minimized_ = false;
            UpdatePause(world, wasPaused);
            return;
        }
        case Kind::CloseRequested:
            return;
    }
}

void WindowInput::ReleasePrimary(Input& input) {
    // The release may never come once the window is in the background: end the press here, so
    // nothing stays dragged while the game is paused.
    if (primary_ == Primary::None) return;
    // With no primary left, a release that does arrive late is dropped in Apply, so the press gets
    // one Up, not two.
    primary_ = Primary::None;
    input.QueuePointer(Input::PointerEvent::Up, lastPosition_);
}

void WindowInput::UpdatePause(World& world, bool wasPaused) {
    if (paused() == wasPaused) return;
    world.SendAppPause(paused());
}

}  // namespace eng
