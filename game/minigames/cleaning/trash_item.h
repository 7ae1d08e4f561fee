#pragma once
// A piece of garbage (next to its rigid body and a collider on the "Garbage" layer). Authored
// disabled: its subtask's start switches the watch on, and from then on the piece vanishes once
// it lies maxDistanceTillItemDissapear from where the watch began or has dropped below the
// ground (world y < 0): it shrinks to nothing, with a light haptic tap, and then reports
// "OnTrashRemoved" with its transform so that the owning subtask removes it.
#include <glm/glm.hpp>

#include "engine/scene/component.h"

class TrashItem : public eng::Component {
public:
    glm::vec3 startPosition{0.0f};
    bool isAnimating = false;
    float distance = 0.0f;

    void OnFirstFrame() override;
    void OnFrame() override;

    void PlayDissapearAnimation();
};
