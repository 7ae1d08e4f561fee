#pragma once
// How the autoplay player carries the hot items of a subtask into safe zones, through the pointer
// alone: it puts the finger down on an item where the camera shows it (the middle of its
// collider, projected to the screen), and once the item is held it drags the finger over the
// floor so that the item, riding on the surface under the finger with its grab offset, comes over
// a zone that still has room: its own pair's zone when it can, else the nearest. The finger is
// lifted once the item is placed, and the next item is taken. The finger's place is kept as a
// point on the floor, turned into pixels each frame, so a camera still blending in does not drag
// the item off its way. Each frame queues at most one pointer event.
#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/transform.h"

namespace eng {
class World;
}
class HotItemSafeZone;
class HotItemSubtask;

class AutoplayHotItems {
public:
    // Queues this frame's pointer event for the subtask (the magnifying glass being the tool).
    void BeforeFrame(eng::World& world, HotItemSubtask& subtask);
    // Lets go of the pointer (queues an up when it is down); call when the subtask ends.
    void Release(eng::World& world);

private:
    // The nearest item still to place, or an empty reference.
    eng::Ref<eng::Transform> PickItem(const HotItemSubtask& subtask) const;
    // The zone to carry `item` into: its pair's, if that one has room, else the nearest with room.
    eng::Ref<HotItemSafeZone> PickZone(const HotItemSubtask& subtask, const eng::Transform& item) const;

    bool down_ = false;
    glm::vec2 pointer_{0.0f};
    glm::vec3 fingerOnFloor_{0.0f};  // where the finger's ray meets the floor's plane
    eng::Ref<eng::Transform> item_;  // the item the finger went down on
    eng::Ref<HotItemSafeZone> zone_;
    int misses_ = 0;  // touches in a row that picked nothing
};
