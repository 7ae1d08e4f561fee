#pragma once
// Joints tie the RigidBody on their own object to a connected body, or to a fixed point in the
// world when `attachedBody` is empty. A joint without a RigidBody on its object adds one when it
// is created, as a body is what it acts on.
//
// Anchors: `anchor` is a point in the joint object's local space. With
// `autoAttachedAnchor` (the default) the connected anchor is computed whenever the
// joint is (re)built, so that it starts where `anchor` is: in the connected body's local space,
// or in world space without one. Changing the anchor, the axis, the connected body or the
// limits rebuilds the joint at the next fixed step from the bodies' poses at that moment.
//
// Breaking: when the joint has to hold more than `breakingForce` (newtons) or `breakingTorque`
// (newton metres) in a step, it breaks: the components of its object receive
// OnJointBroken(breakingForce) and the joint component destroys itself at the end of the frame.
#include <glm/glm.hpp>
#include <limits>

#include "engine/core/ref.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/component.h"

namespace eng {

namespace physics_detail {
class PhysicsScene;
struct JointRecord;
}  // namespace physics_detail

class Joint : public Component {
public:
    bool MovesItsObject() const override { return true; }
    Ref<RigidBody> attachedBody;
    glm::vec3 anchor{0.0f};
    glm::vec3 attachedAnchor{0.0f};
    bool autoAttachedAnchor = true;
    float breakingForce = std::numeric_limits<float>::infinity();
    float breakingTorque = std::numeric_limits<float>::infinity();
    bool bodiesCollide = false;  // whether the two bodies still collide with each other

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    bool ReceivesPhysicsMessages() const override { return false; }

private:
    friend class PhysicsWorld;
    friend class HingeJoint;
    friend class physics_detail::PhysicsScene;

    physics_detail::JointRecord* record_ = nullptr;  // owned by the world's PhysicsWorld while enabled
};

struct AngleLimits {
    float min = 0.0f;  // degrees
    float max = 0.0f;
    float bounciness = 0.0f;  // kept for content; the hinge stops at its limits without bouncing
};

struct AngleSpring {
    float stiffness = 0.0f;    // newton metres per radian away from the target
    float damping = 0.0f;      // newton metre seconds per radian
    float targetAngle = 0.0f;  // degrees
};

// Lets the two bodies turn against each other about one axis through the anchor only.
class HingeJoint : public Joint {
public:
    glm::vec3 axis{1.0f, 0.0f, 0.0f};  // in the joint object's local space
    bool limited = false;
    AngleLimits limits;  // the range of angle, relative to the pose when the joint was built
    bool sprung = false;
    AngleSpring spring;  // pulls the angle towards targetAngle

    // The current angle in degrees, relative to the pose when the joint was built; 0 while
    // the joint is not built.
    float angle() const;
};

// Pulls the two anchors together like a rubber band once they are further apart than
// `maxDistance` (and pushes them apart closer than `minDistance`): force = spring × stretch
// + damper × stretching speed.
class SpringJoint : public Joint {
public:
    float spring = 10.0f;
    float damper = 0.2f;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    float slack = 0.025f;  // stretch below which no force acts
};

}  // namespace eng
