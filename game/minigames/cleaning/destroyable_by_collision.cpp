/*
 * Prepares a prop in two passes: one over the tree to find the objects with a collider, one to add
 * what each of them lacks. The two switches share a helper that goes by rigid body instead, so it
 * also changes bodies on objects without a collider.
 */
#include "game/minigames/cleaning/destroyable_by_collision.h"

#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "game/minigames/cleaning/destroyable_part.h"

void DestroyableByCollision::AddRigidBodyToAllChildren() {
    // Pieces are collected first and changed afterwards, so no component is added while the walk
    // is still visiting the tree.
    std::vector<eng::SceneObject*> pieces;
    object().VisitDepthFirst(false, [&pieces](eng::SceneObject& o) {
        if (o.Find<eng::Collider>() != nullptr) pieces.push_back(&o);
        return true;
    });
    for (eng::SceneObject* piece : pieces) {
        if (piece->Find<DestroyablePart>() == nullptr) piece->AddComponent<DestroyablePart>();
        eng::RigidBody* body = piece->Find<eng::RigidBody>();
        if (body == nullptr) body = &piece->AddComponent<eng::RigidBody>();
        body->kinematic = true;
    }
}

void DestroyableByCollision::SetRigidBodyToKinematic() { SetAllKinematic(true); }

void DestroyableByCollision::SetRigidBodyToDynamic() { SetAllKinematic(false); }

void DestroyableByCollision::SetAllKinematic(bool kinematic) {
    for (eng::RigidBody* body : object().FindAllInTree<eng::RigidBody>()) body->kinematic = kinematic;
}
