#pragma once
// A rigid body: makes its object move under physics (or, kinematic, follow its transform and
// push what it meets). Its colliders are the colliders on its object and on child objects that
// have no body of their own; together they form one body.
//
// The settings below are plain fields, read by the physics world before each fixed step: a
// change takes effect at the next step (or cast). After each step a dynamic body writes its
// pose into its transform and its velocities into `velocity` and `angularVelocity`; writing
// those fields between steps sets the body's velocity at the next step.
//
// Placing against moving. A write of the transform (its own, or an ancestor's) is a teleport:
// the body is put there without pushing what it lands in, and a dynamic body stops (unless
// `velocity` was written too). MoveTo / TurnTo are moves: a kinematic body travels
// there during the next step and pushes what it meets at the speed of the move; a dynamic body
// gets the velocity that carries it there in one step. Teleport() places a body and keeps or
// clears its velocity as asked. A kinematic body never moves by itself.
//
// The body turns about its centre of mass: by default the middle of its colliders, weighted
// by their volume (the inertia comes from the same colliders); content may place it instead.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "engine/physics/force_unit.h"
#include "engine/scene/component.h"

namespace eng {

namespace physics_detail {
class PhysicsScene;
struct BodyRecord;
}  // namespace physics_detail

class RigidBody : public Component {
public:
    // A kinematic body goes where code puts it, as any object does; physics moves only the rest.
    bool MovesItsObject() const override { return !kinematic; }
    // The settings fill one cache line (64 bytes, from `mass` to `centerOfMass`): physics reads
    // them all before every step to notice a write, for sleeping bodies too.
    alignas(64) float mass = 1.0f;  // kilograms; at least 1e-7
    float drag = 0.0f;              // linear damping per second: v *= 1 / (1 + drag * dt) each step
    float angularDrag = 0.05f;      // the same for the angular velocity
    bool affectedByGravity = true;
    bool kinematic = false;
    BodyLocks locks = BodyLocks::None;
    glm::vec3 velocity{0.0f};         // metres per second
    glm::vec3 angularVelocity{0.0f};  // radians per second about the world axes
    // Radians per second the body never turns faster than (a blown can spins, but not wildly).
    float maxAngularSpeed = std::numeric_limits<float>::infinity();
    // Sweeps the body between steps so that a small fast body cannot pass through a wall.
    bool continuousCollision = false;
    bool automaticCenterOfMass = true;
    glm::vec3 centerOfMass{0.0f};  // in the object's local space; used while not automatic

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

    // The body's pose is its transform's world pose; setting it teleports the body (see above).
    glm::vec3 position() const;
    glm::quat rotation() const;
    void SetPosition(const glm::vec3& worldPosition);
    void SetRotation(const glm::quat& worldRotation);
    // The object's pose as it should be drawn this frame: between the poses of the last two
    // steps, by how far the frame is past the last step (see PoseInterpolator). The pose of
    // the transform when the body is not moving under physics.
    void InterpolatedPose(glm::vec3& worldPosition, glm::quat& worldRotation) const;
    // The centre of mass in world space, as of the last step or cast.
    glm::vec3 worldCenterOfMass() const;

    // A move to a world pose in the next step (see above).
    void MoveTo(const glm::vec3& worldPosition);
    void TurnTo(const glm::quat& worldRotation);
    enum class KeepVelocity { No, Yes };
    // Places the body at a world pose without pushing; its velocity goes on or stops.
    void Teleport(const glm::vec3& worldPosition, const glm::quat& worldRotation, KeepVelocity keep);

    void OnEnabled() override;
    void OnDisabled() override;
    bool ReceivesPhysicsMessages() const override { return false; }

private:
    friend class physics_detail::PhysicsScene;
    friend class PhysicsWorld;

    physics_detail::BodyRecord* record_ = nullptr;  // owned by the world's PhysicsWorld while enabled
};

}  // namespace eng
