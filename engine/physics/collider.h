#pragma once
// Colliders: the shapes that physics sees. A collider belongs to the nearest enabled RigidBody
// on its object or an ancestor (joining that body's other colliders as one compound body); a
// collider without one is static. A trigger collider does not block: it reports
// OnTriggerBegin and OnTriggerEnd when another collider starts and stops overlapping it, if at
// least one of the two has a body.
//
// The shape follows the collider's object: its world pose and its world scale (a box's size,
// a sphere's radius, ...). Like a body's settings, a change of the fields is seen before the
// next fixed step or cast. Disabling the component takes the collider out of physics.
#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace eng {

class RigidBody;
namespace physics_detail {
class PhysicsScene;
struct ColliderRecord;
struct ShapeDesc;
}  // namespace physics_detail

class Collider : public Component {
public:
    // The fields below and each kind's shape fields share one cache line: physics reads them
    // before every step to notice a write.
    alignas(64) bool trigger = false;
    glm::vec3 center{0.0f};  // offset of the shape in the object's local space
    // Its material: where two colliders touch, the friction is the product of theirs (0.36 for
    // two defaults) and the bounce the larger of theirs (0: none, 1: bounces back as fast).
    float friction = 0.6f;
    float bounciness = 0.0f;

    // The body this collider is part of, as of the last fixed step or cast; empty when static.
    Ref<RigidBody> attachedRigidBody() const;

    void OnEnabled() override;
    void OnDisabled() override;
    bool ReceivesPhysicsMessages() const override { return false; }

protected:
    friend class PhysicsWorld;
    friend class physics_detail::PhysicsScene;
    // Brings derived fields up to date before Describe (a mesh taken from elsewhere).
    virtual void Refresh() {}
    // The shape's parameters, compared before every step to notice a change.
    virtual void Describe(physics_detail::ShapeDesc& desc) const = 0;

private:
    physics_detail::ColliderRecord* record_ = nullptr;  // owned by the world's PhysicsWorld while enabled
};

// An axis-aligned box in the object's space. Texture coordinates on its faces run 0..1 across
// each face as on the drawn cube: seen from outside the face, u to the right and v up (up is
// +y on the side faces, +z on the top and -z on the bottom).
class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};

protected:
    void Describe(physics_detail::ShapeDesc& desc) const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

protected:
    void Describe(physics_detail::ShapeDesc& desc) const override;
};

// A capsule along the local x (direction 0), y (1) or z (2) axis; `height` includes the caps.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

protected:
    void Describe(physics_detail::ShapeDesc& desc) const override;
};

}  // namespace eng
