#pragma once
// The finger's grip on the drunks, on the drunks subtask's object. While input is enabled and
// a drunks subtask is current: a touch that lands on a ragdoll bone (a collider tagged
// "RagDoll" under DrunkRagdollLayerMask) connects that bone's body to the spring joint on the
// holder; while the finger stays down the holder is put, each frame, on the surface under the
// finger (LayerMask) plus the grab offset, and the spring pulls the bone after it. Lifting the
// finger lets go. Each frame also colours the debug overlay's drunk-input indicator.
#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/physics/joint.h"
#include "engine/physics/layer_set.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/component.h"

class DrunksDragAndDrop : public eng::Component {
public:
    bool IsInputEnabled = false;
    eng::LayerSet LayerMask;
    eng::LayerSet DrunkRagdollLayerMask;
    glm::vec3 itemPositionGroundOffset{0.0f, 0.1f, 0.0f};
    glm::vec3 itemPositionTouchOffset{0.0f};
    glm::vec3 hitPosition{0.0f};
    eng::Ref<eng::RigidBody> currentDragRigidbody;
    eng::Ref<eng::RigidBody> springHolderRB;
    eng::Ref<eng::SpringJoint> springJoint;

    void OnFrame() override;
    void ReleaseItem();

private:
    void ShowInputState() const;
    bool DrunksSubtaskIsCurrent() const;
};
