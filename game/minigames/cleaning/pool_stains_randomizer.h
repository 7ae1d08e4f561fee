#pragma once
// Dirties the plot's pool when the plot is created: on its first frame, if the plot has a pool
// subtask, it stamps `numberOfStains` stains, one a frame, each with a different stamper of
// `stainDecals` shifted at random (up to `maxOffset`: x along local x, y along local z) and
// turned to face down with a random spin; the frame after the last stain it removes its own
// object. A plot without a pool subtask gets no stains.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/ref.h"
#include "engine/paint/decal_stamper.h"
#include "engine/scene/component.h"

class PoolStainsRandomizer : public eng::Component {
public:
    std::vector<eng::Ref<eng::DecalStamper>> stainDecals;  // used ones leave the list
    glm::vec2 maxOffset{2.0f, 4.0f};
    int numberOfStains = 3;

    void OnFirstFrame() override;

private:
    // False when no stamper is left.
    bool StampOneStain();
};
