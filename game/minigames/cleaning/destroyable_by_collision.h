#pragma once
// Authoring operations on a breakable prop, run on its template: give every piece that has a
// collider a DestroyablePart and a kinematic rigid body, or switch all the prop's bodies
// between kinematic and dynamic. Pieces are the prop's own object and its active descendants.
#include "engine/scene/component.h"

class DestroyableByCollision : public eng::Component {
public:
    // A piece that already has a part or a body keeps it (running the operation twice adds
    // nothing); its body is made kinematic.
    void AddRigidBodyToAllChildren();
    void SetRigidBodyToKinematic();
    void SetRigidBodyToDynamic();

private:
    void SetAllKinematic(bool kinematic);
};
