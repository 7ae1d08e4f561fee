#pragma once
// Input state as the game reads it each frame: the primary pointer (first finger or left
// mouse button) and keys pressed this frame.
//
// Sources (the window, the --script player, the autoplay bot, tests) queue events at any
// time; the World applies them all at the start of the next frame, so every component sees
// the same state for the whole frame. Positions are pixels with the origin at the bottom left.
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace eng {

class Input {
public:
    enum class PointerEvent { Down, Move, Up };

    void QueuePointer(PointerEvent kind, glm::vec2 position);
    void QueueKeyDown(std::string key);

    // Pressed this frame / held now / released this frame: the finger itself, as the
    // interface (buttons) reads it.
    bool PointerPressed() const { return pointerDown_; }
    bool PointerHeld() const { return pointerHeld_; }
    bool PointerReleased() const { return pointerUp_; }

    // The finger as the 3D scene reads it (tools, drags, brushes). While the interface holds
    // the scene's pointer (a screen stands over play) the scene sees the finger lifted: a
    // stroke in progress reads released in the first frame held, and a finger that is still
    // down when the hold ends stays unseen until it lifts and presses again, so neither a tap
    // on the covering screen nor a stroke that began under it reaches the scene. A change takes
    // effect at the start of the next frame, like queued events.
    bool ScenePointerPressed() const { return sceneDown_; }
    bool ScenePointerHeld() const { return sceneHeld_; }
    bool ScenePointerReleased() const { return sceneUp_; }
    void SetScenePointerHeldByUi(bool held) { sceneHeldByUi_ = held; }
    bool scenePointerHeldByUi() const { return sceneHeldByUi_; }
    glm::vec2 pointerPosition() const { return pointerPosition_; }
    // Key names: "Escape" (also the phone's back key), "F1", letters as "A".."Z".
    bool GetKeyDown(const std::string& key) const;

    // Called by the World at the start of each frame.
    void BeginFrame();

    struct QueuedPointer {
        PointerEvent kind;
        glm::vec2 position;
    };
    // What is queued for the coming frame, in order (a recorder of the input reads it).
    const std::vector<QueuedPointer>& queuedPointer() const { return queuedPointer_; }
    const std::vector<std::string>& queuedKeys() const { return queuedKeys_; }

private:
    std::vector<QueuedPointer> queuedPointer_;
    std::vector<std::string> queuedKeys_;
    std::vector<std::string> keysDown_;
    glm::vec2 pointerPosition_{0.0f};
    bool pointerDown_ = false;
    bool pointerHeld_ = false;
    bool pointerUp_ = false;
    bool sceneDown_ = false;
    bool sceneHeld_ = false;
    bool sceneUp_ = false;
    bool sceneHeldByUi_ = false;
};

}  // namespace eng
