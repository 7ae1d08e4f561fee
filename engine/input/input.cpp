/*
 * Queues pointer and key events and turns them into one frame's state in BeginFrame. Pointer
 * events are replayed in order into the raw press, hold and release, from which the scene's view
 * is then derived.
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
                // A repeated Down while held is no new press. Down then Up in one frame sets both
                // flags and leaves held false.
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

    // Saved before it is overwritten, since a hold by the interface turns it into one release.
    const bool sceneHeldBefore = sceneHeld_;
    if (sceneHeldByUi_) {
        sceneDown_ = false;
        sceneHeld_ = false;
        sceneUp_ = sceneHeldBefore;
    } else {
        // A stroke the scene did not see begin stays the interface's until the finger lifts.
        const bool seen = sceneHeldBefore || pointerDown_;
        sceneDown_ = pointerDown_;
        sceneHeld_ = pointerHeld_ && seen;
        sceneUp_ = pointerUp_ && seen;
    }
    keysDown_ = std::move(queuedKeys_);
    // Moving from a vector leaves its contents unspecified, so clear guarantees an empty queue.
    queuedKeys_.clear();
}

}  // namespace eng
