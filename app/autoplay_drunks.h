#pragma once
// How the autoplay player wakes the drunks of a subtask, through the pointer alone: it puts the
// finger down on a sleeping drunk's chest (where a ray from the camera meets one of its bones)
// and drags it round in circles on the lawn about the subtask's centre, the body flopping
// behind the spring and bumping whatever is in the way, until the drunk wakes and the grip
// lets go; then it lifts the finger and takes the next sleeping drunk. A press that caught
// nothing is lifted and tried again on another bone. Each frame queues at most one pointer
// event.
#include <glm/glm.hpp>

#include "engine/core/ref.h"

namespace eng {
class World;
}
class Drunk;
class DrunksSubtask;

class AutoplayDrunks {
public:
    // Queues this frame's pointer event for the subtask (the hand being the current tool).
    void BeforeFrame(eng::World& world, DrunksSubtask& subtask);
    // Lets go of the pointer (queues an up when it is down); call when the subtask ends.
    void Release(eng::World& world);

private:
    // The screen point over a bone of `drunk` that a ray from the camera hits first, if any.
    bool FindGrip(eng::World& world, const Drunk& drunk, glm::vec2& at);

    eng::Ref<Drunk> target_;
    bool down_ = false;
    glm::vec2 pointer_{0.0f};
    int framesDown_ = 0;
    int tries_ = 0;       // presses on the current target that caught nothing
    float angle_ = 0.0f;  // of the drag's circle, radians
};
