#pragma once
// A piece of garbage (next to its rigid body and a collider on the "Garbage" layer). Authored
// disabled: its subtask's start switches the watch on, and from then on the piece vanishes once
// it lies maxDistanceTillItemDissapear from where the watch began or has dropped below the
// ground (world y < 0), or has been blown out of the picture or past the reach of the blower's
// air from the edge of the box the tool moves in (where the blower cannot reach it), or, indoors, to the
// room's walls or out of the room (its subtask's rule): it shrinks to nothing, with a light haptic tap, and
// then reports "OnTrashRemoved" with its transform so that the owning subtask removes it.
#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

class GarbageRemovalSubtask;

class TrashItem : public eng::Component {
public:
    glm::vec3 startPosition{0.0f};
    bool isAnimating = false;
    float distance = 0.0f;

    void OnFirstFrame() override;
    void OnFrame() override;

    void PlayDissapearAnimation();

    // Blown this far at least before the room's walls count.
    static constexpr float kMovedAtAll = 0.5f;

private:
    // Whether the live camera (the subtask's, while it plays) no longer shows the point.
    bool OutOfView(const glm::vec3& position);
    // Whether the blower, being the current tool, can no longer touch the point with its air
    // from anywhere in its box.
    bool OutOfReach(const glm::vec3& position);

    eng::Ref<GarbageRemovalSubtask> subtask_;  // the subtask that owns the piece, if any
};
