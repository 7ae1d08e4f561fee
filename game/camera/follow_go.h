#pragma once
// Makes this object trail another at the offset found between them on the first frame,
// directly or through a critically damped spring.
#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

class FollowGO : public eng::Component {
public:
    eng::Ref<eng::Transform> followGO;
    float damp = 0.3f;           // smoothing time, seconds
    glm::vec3 moveOffset{0.0f};  // replaced on the first frame by the offset in the scene
    glm::vec3 velocity{0.0f};
    bool follow = true;
    bool smooth = false;
    glm::vec3 targetPosition{0.0f};

    void OnFirstFrame() override;
    void OnFrame() override;

    void SetMoveOffset(const glm::vec3& mo) { moveOffset = mo; }
    void Follow() { follow = !follow; }
    void SetNewTarget(eng::Ref<eng::Transform> target) { followGO = std::move(target); }
};
