/*
 * Turns the events queued since the last frame into one fixed state, replaying pointer events in
 * order.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace eng {

void Input::QueuePointer(PointerEvent kind, glm::vec2 position) {
    queuedPointer_.push_back({kind, position});
}

void Input::QueueKeyDown(std::string key) { queuedKeys_.push_back(std::move(key)); }

bool Input::GetKeyDown(const std::string& key) const {
    return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

void Input::BeginFrame() {
    pointerDown_ = false;
    pointerUp_ = false;
    for (const QueuedPointer& event : queuedPointer_) {
        pointerPosition_ = event.position;
        switch (event.kind) {
            case PointerEvent::Down:
                // A repeated Down while held is no new press. Down and Up in one frame set both
                // flags and leave the pointer not held, so a quick tap is still seen.
                if (!pointerHeld_) pointerDown_ = true;
                pointerHeld_ = true;
                break;
            case PointerEvent::Move:
                break;
            case PointerEvent::Up:
                if (pointerHeld_) pointerUp_ = true;
                pointerHeld_ = false;
                break;
        }
    }
    queuedPointer_.clear();
    // Replaces last frame's keys, so each press lasts one frame.
    keysDown_ = std::move(queuedKeys_);
    queuedKeys_.clear();
}

}  // namespace eng
