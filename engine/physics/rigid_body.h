#pragma once
// A rigid body: makes its object move under physics (or, kinematic, follow its transform and
// push what it meets). Its colliders are the colliders on its object and on child objects that
// have no body of their own; together they form one body.
//
// The settings below are plain fields, read by the physics world before each fixed step: a
// change takes effect at the next step (or cast). After each step a dynamic body writes its
// pose into its transform and its velocities into `velocity` and `angularVelocity`; writing
// those fields, or moving the transform, between steps sets the body's state at the next step.
// A kinematic body never moves by itself: it follows its transform, and the speed at which it
// is moved is the speed with which it pushes dynamic bodies.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/force_unit.h"
#include "engine/scene/component.h"

namespace eng {

namespace physics_detail {
class PhysicsScene;
struct BodyRecord;
}  // namespace physics_detail

class RigidBody : public Component {
public:
    float mass = 1.0f;          // kilograms; at least 1e-7
    float drag = 0.0f;          // linear damping per second: v *= 1 / (1 + drag * dt) each step
    float angularDrag = 0.05f;  // the same for the angular velocity
    bool useGravity = true;
    bool isKinematic = false;
    RigidBodyConstraints constraints = RigidBodyConstraints::None;
    glm::vec3 velocity{0.0f};         // metres per second
    glm::vec3 angularVelocity{0.0f};  // radians per second about the world axes

    // Forces and torques act in the next fixed step (see ForceUnit); they wake the body.
    // A kinematic body ignores them.
    void AddForce(const glm::vec3& force, ForceUnit mode = ForceUnit::Newtons);
    void AddTorque(const glm::vec3& torque, ForceUnit mode = ForceUnit::Newtons);
    // A force at a world point: the force through the centre and the torque it gives.
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                            ForceUnit mode = ForceUnit::Newtons);

    // A body at rest for a while sleeps until something touches it, a force or a velocity is
    // given, or it is moved.
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    // The body's pose is its transform's world pose; setting it moves the body at the next step.
    glm::vec3 position() const;
    glm::quat rotation() const;
    void SetPosition(const glm::vec3& worldPosition);
    void SetRotation(const glm::quat& worldRotation);

    void OnEnabled() override;
    void OnDisabled() override;
    bool ReceivesPhysicsMessages() const override { return false; }

private:
    friend class physics_detail::PhysicsScene;
    friend class PhysicsWorld;

    physics_detail::BodyRecord* record_ = nullptr;  // owned by the world's PhysicsWorld while enabled
};

}  // namespace eng
