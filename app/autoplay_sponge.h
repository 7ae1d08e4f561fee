#pragma once
// How the autoplay player scrubs a pool clean with the sponge, through the pointer alone: it
// holds the finger down in the middle of the screen and drags, so that the sponge sweeps the
// water in rows, back and forth from one end of the pool to the other, and starts over with the
// rows shifted by half a row until the pool is clean. The finger is lifted and put down again in
// the middle when a drag has gone far, as a person re-grips. Each frame queues at most one
// pointer event.
#include <glm/glm.hpp>

#include "app/autoplay_drag.h"

namespace eng {
class World;
}
class PoolCleaningSubtask;

class AutoplaySponge {
public:
    // Queues this frame's pointer event for the subtask (the sponge being the current tool).
    void BeforeFrame(eng::World& world, PoolCleaningSubtask& subtask);
    // Lets go of the pointer (queues an up when it is down); the sweep goes on from where it was
    // at the next BeforeFrame.
    void Release(eng::World& world);
    // Starts the sweep over from the pool's first row; call when a pool subtask begins.
    void Reset() {
        waypoint_ = 0;
        sweeps_ = 0;
    }
    bool down() const { return finger_.down(); }
    // Sweeps begun over the pool so far (a sweep being all of its rows once).
    int sweeps() const { return sweeps_; }

private:
    // The point of the sweep the sponge heads for now, in the water's world rectangle.
    glm::vec3 Waypoint(const glm::vec2& low, const glm::vec2& high, float height) const;

    ToolFinger finger_;
    int waypoint_ = 0;  // within the sweep: 2 per row, the row's start and its end
    int sweeps_ = 0;
};
