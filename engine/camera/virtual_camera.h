#pragma once
// A virtual camera: a pose that the camera brain shows when it is the live camera (the
// enabled one of highest priority; among equals, the one most recently enabled or given a
// priority).
//
// The pose: the position is the follow target's plus `followOffset` (world axes) when there is
// a follow target, else the object's own; the rotation looks from that position at the look-at
// target plus `lookAtOffset` when there is one, else it is the object's own. The object's own
// transform is never written, so an authored camera keeps its place when its targets go.
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/camera/camera_pose.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace eng {

class VirtualCamera : public Component {
public:
    int priority = 10;
    Ref<Transform> follow;      // may be empty; not owned
    Ref<Transform> lookAt;      // may be empty; not owned
    float verticalFov = 60.0f;  // vertical, degrees
    glm::vec3 followOffset{0.0f};
    glm::vec3 lookAtOffset{0.0f};

    // Sets the priority and makes this the most recently prioritised camera, even when the
    // value does not change: of two cameras of equal priority the brain shows the one set last.
    void SetPriority(int value);

    CameraPose ComputePose() const;

    // Larger for the camera enabled or prioritised more recently. A priority written straight
    // into the field counts from the first time this is asked after the change.
    std::uint64_t activationOrder();

    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Stamp();

    std::uint64_t activationOrder_ = 0;
    int stampedPriority_ = 0;
};

}  // namespace eng
