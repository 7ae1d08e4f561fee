/*
 * Connects a Rigidbody component to the physics world through a record that is present while the
 * body is registered. Force and torque calls add to sums in that record and raise a flag, for the
 * step to use later; the sleep calls act on the Bullet body directly. Pose calls go straight to
 * the transform.
 */
#include "engine/physics/rigidbody.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/scene/game_object.h"

namespace eng {

void Rigidbody::OnEnable() { PhysicsWorld::Of(world()).Add(*this); }

void Rigidbody::OnDisable() {
    if (auto* physics = world().FindModule<PhysicsWorld>()) physics->Remove(*this);
}

// Without a record the force is dropped, not saved for later. Calls in the same mode add up, and
// each mode has its own sum because no mass or time conversion is done here.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (record_ == nullptr) return;
    physics_detail::PendingForces& p = record_->pending;
    const btVector3 f = physics_detail::ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            p.force += f;
            break;
        case ForceMode::Acceleration:
            p.acceleration += f;
            break;
        case ForceMode::Impulse:
            p.impulse += f;
            break;
        case ForceMode::VelocityChange:
            p.velocityChange += f;
            break;
    }
    // One flag covers the four linear and four angular sums. A sum changed without it could go
    // unnoticed.
    p.any = true;
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (record_ == nullptr) return;
    physics_detail::PendingForces& p = record_->pending;
    const btVector3 t = physics_detail::ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            p.torque += t;
            break;
        case ForceMode::Acceleration:
            p.angularAcceleration += t;
            break;
        case ForceMode::Impulse:
            p.torqueImpulse += t;
            break;
        case ForceMode::VelocityChange:
            p.angularVelocityChange += t;
            break;
    }
    p.any = true;
}

// A force of (0, 10, 0) applied 0.5 m along x from the origin gives a torque of (0, 0, 5).
void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    AddForce(force, mode);
    // The body turns about its own origin, which is its centre of mass.
    AddTorque(glm::cross(worldPoint - position(), force), mode);
}

// The tests run from left to right: the body pointer is used after inWorld has held.
bool Rigidbody::IsSleeping() const {
    return record_ != nullptr && record_->inWorld && !record_->appliedKinematic && !record_->body->isActive();
}

// A record can exist before it has a body, hence the second test; waking is then a no-op.
void Rigidbody::WakeUp() {
    if (record_ != nullptr && record_->body) record_->body->activate(true);
}

// Velocities are cleared in Bullet, in the public fields and in the pulled copies, so none of them
// brings the old motion back.
void Rigidbody::Sleep() {
    if (record_ == nullptr || !record_->body || record_->appliedKinematic) return;
    record_->body->setLinearVelocity(btVector3(0, 0, 0));
    record_->body->setAngularVelocity(btVector3(0, 0, 0));
    record_->body->setActivationState(ISLAND_SLEEPING);
    velocity = record_->pulledVelocity = glm::vec3(0.0f);
    angularVelocity = record_->pulledAngularVelocity = glm::vec3(0.0f);
}

glm::vec3 Rigidbody::position() const { return transform().position(); }
glm::quat Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::SetPosition(const glm::vec3& worldPosition) { transform().SetPosition(worldPosition); }
void Rigidbody::SetRotation(const glm::quat& worldRotation) { transform().SetRotation(worldRotation); }

}  // namespace eng
