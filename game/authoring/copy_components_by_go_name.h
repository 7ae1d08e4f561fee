#pragma once
// An editor utility for rigged models: copies the physics set-up of one hierarchy onto another
// whose objects have the same names (a ragdoll's bones onto a second rig). The level designer
// sets the two roots and what to copy and runs CopyComponents (tidyplot-author copy-components
// runs it on a template file).
//
// For each source object in depth-first order (root first) and each selected kind the source
// has, every target object of the same name gets a new component of that kind: a box collider
// with the same size and centre, a capsule with the same radius, centre, height and direction,
// a rigid body with the same kinematic flag, a hinge with the same axis, use-limits flag and
// limits, its connected body found by name among the targets and its connected anchor left
// automatic. Components are added, never replaced: running it twice adds them twice.
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

class CopyComponentsByGOName : public eng::Component {
public:
    eng::Ref<eng::SceneObject> fromGO;
    eng::Ref<eng::SceneObject> toGO;
    // Every transform under each root, the root first; rebuilt by each run.
    std::vector<eng::Ref<eng::Transform>> allFromTr;
    std::vector<eng::Ref<eng::Transform>> allToTr;
    bool copyBoxColl = false;
    bool copyCapsuleColl = false;
    bool copyRigidbody = false;
    bool copyHingeJoint = false;

    void CopyComponents();
    // The rigid body of the first target object called `name` (empty when it has none); logs
    // an error when no target object has the name.
    eng::Ref<eng::RigidBody> FindByName(const std::string& name) const;
};
