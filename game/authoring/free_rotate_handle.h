#pragma once
// An editor utility: a handle that keeps the world rotation it had when it was enabled, whatever
// its parent does (a pivot that must stay level while the rig around it turns).
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/component.h"

class FreeRotateHandle : public eng::Component {
public:
    glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};  // the world rotation held
    float size = 2.0f;                      // the handle's size when edited

    void OnEnabled() override;
    void OnFrame() override;
};
