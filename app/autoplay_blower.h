#pragma once
// How the autoplay player blows the garbage of a subtask away with the leaf blower, through the
// pointer alone: it holds the finger down in the middle of the screen and drags, so that the
// blower comes to stand just behind a piece, on the side opposite to where the piece has room to
// go, and follows it until it vanishes; then the next one. The finger is lifted and put down
// again in the middle when a drag has gone far, as a person re-grips. Each frame queues at most
// one pointer event.
#include <glm/glm.hpp>
#include <optional>

#include "app/autoplay_drag.h"
#include "engine/core/ref.h"
#include "engine/scene/transform.h"

namespace eng {
class World;
}
class GarbageRemovalSubtask;

class AutoplayBlower {
public:
    // Queues this frame's pointer event for the subtask (the blower being the current tool).
    void BeforeFrame(eng::World& world, GarbageRemovalSubtask& subtask);
    // Lets go of the pointer (queues an up when it is down); call when the subtask ends.
    void Release(eng::World& world);

private:
    void PickTarget(const GarbageRemovalSubtask& subtask, const glm::vec3& blower);

    ToolFinger finger_;
    eng::Ref<eng::Transform> target_;
    glm::vec3 pushDirection_{0.0f};
    float framesOnTarget_ = 0.0f;              // in frames of 60 a second
    eng::Ref<eng::Transform> previousTarget_;  // the piece of the last pick, and where it lay then
    glm::vec3 pickedAt_{0.0f};
};
