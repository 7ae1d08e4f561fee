#pragma once
// How the autoplay player lifts a car away with the crane, through the pointer alone, as a
// person does: it drags the crane over the car in presses shorter than the crane's lowering
// delay; once over it, it holds the finger down, so that the crane comes down and the magnet
// catches the car; it keeps holding while the crane lifts, drags the car over the landing zone
// and lets go there. A press that missed (the magnet touched something else) is let go and
// tried again once the crane is back up. Each frame queues at most one pointer event.
#include <cstdint>

#include "app/autoplay_drag.h"
#include "engine/core/ref.h"
#include "engine/scene/transform.h"
#include "game/core/subscription.h"

namespace eng {
class World;
}
class CarRemovalSubtask;
class CraneController;
class Car;

class AutoplayCrane {
public:
    AutoplayCrane();

    // The car and the landing zone of the subtask, if it has both (else it cannot be played).
    static bool CanPlay(CarRemovalSubtask& subtask);
    // Queues this frame's pointer event for the subtask (the crane being the current tool).
    void BeforeFrame(eng::World& world, CarRemovalSubtask& subtask);
    // Lets go of the pointer (queues an up when it is down); call when the subtask ends.
    void Release(eng::World& world);
    // Starts over with aiming; call when a car subtask begins.
    void Reset() {
        phase_ = Phase::Aim;
        heldFrames_ = 0.0f;
        waitFrames_ = 0.0f;
        appeared_ = false;
    }

private:
    enum class Phase { Aim, Carry, Dropped };

    void Aim(eng::World& world, const CraneController& crane, const Car& car);
    void Carry(eng::World& world, const CraneController& crane, const Car& car, const glm::vec3& zone);
    // Drags the crane's target towards `goal` on the ground, at most `maxStep` metres this
    // frame; true once it is close.
    bool DragTowards(eng::World& world, const glm::vec3& goal, float maxStep);
    void PutFingerDown(eng::World& world);

    ToolFinger finger_;
    Phase phase_ = Phase::Aim;
    // In frames of 60 a second (ToolFinger::FrameScale), so that they stand for the same time at
    // any frame rate.
    float heldFrames_ = 0.0f;  // since the finger went down
    float waitFrames_ = 0.0f;  // spent waiting for the crane to be ready again
    // How far (x, z) the carried car hung beside the zone when it last hung still over it: the
    // crane's goal moves by as much.
    glm::vec2 hangOffset_{0.0f};
    // The crane has finished appearing for this subtask ("OnCarPulled"): it reads the finger
    // from its first appearance on, and a press while it still slides in would bring it down
    // before it is in place.
    bool appeared_ = false;
    Subscription subscription_;  // its bus listener, for its whole life
};
