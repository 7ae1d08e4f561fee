/*
 * Carries the game's calls on a body over to its record in the physics scene. The record exists
 * only while the component is registered, so the methods test record_ first and then do nothing,
 * or fall back on the transform. Forces are summed in the record and queued for a later step,
 * moves become a velocity or a marked transform write, and only WakeUp and Sleep act on the Bullet
 * body at once.
 */
#include "engine/physics/rigid_body.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_scene.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace eng {

void RigidBody::OnEnabled() { PhysicsWorld::Of(world()).Add(*this); }

// Looks the module up without creating it, so disabling a body does not bring a new PhysicsWorld
// to life just to leave it.
void RigidBody::OnDisabled() {
    if (auto* physics = world().FindModule<PhysicsWorld>()) physics->Remove(*this);
}

// Adds to a separate sum for each unit: 3 N and then 4 N along one axis leave 7 in p.force.
// Without a record the force is dropped, not kept for later.
void RigidBody::AddForce(const glm::vec3& force, ForceUnit mode) {
    if (record_ == nullptr) return;
    physics_detail::PendingForces& p = record_->pending;
    const btVector3 f = physics_detail::ToBt(force);
    switch (mode) {
        case ForceUnit::Newtons:
            p.force += f;
            break;
        case ForceUnit::MetresPerSecondSquared:
            p.acceleration += f;
            break;
        case ForceUnit::NewtonSeconds:
            p.impulse += f;
            break;
        case ForceUnit::MetresPerSecond:
            p.velocityChange += f;
            break;
    }
    PhysicsWorld::Of(world()).scene_->QueueForces(*record_);
}

// The units are read as their angular counterparts, so MetresPerSecond adds to the change of
// angular velocity.
void RigidBody::AddTorque(const glm::vec3& torque, ForceUnit mode) {
    if (record_ == nullptr) return;
    physics_detail::PendingForces& p = record_->pending;
    const btVector3 t = physics_detail::ToBt(torque);
    switch (mode) {
        case ForceUnit::Newtons:
            p.torque += t;
            break;
        case ForceUnit::MetresPerSecondSquared:
            p.angularAcceleration += t;
            break;
        case ForceUnit::NewtonSeconds:
            p.torqueImpulse += t;
            break;
        case ForceUnit::MetresPerSecond:
            p.angularVelocityChange += t;
            break;
    }
    PhysicsWorld::Of(world()).scene_->QueueForces(*record_);
}

void RigidBody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceUnit mode) {
    AddForce(force, mode);
    // Lever arm cross force: an arm of (1, 0, 0) and a force of (0, 10, 0) give a torque of (0, 0,
    // 10).
    AddTorque(glm::cross(worldPoint - worldCenterOfMass(), force), mode);
}

void RigidBody::InterpolatedPose(glm::vec3& worldPosition, glm::quat& worldRotation) const {
    worldPosition = position();
    worldRotation = rotation();
    if (record_ == nullptr || !record_->hasStepPoses || record_->appliedKinematic) return;
    const FrameClock& clock = world().clock();
    // The fraction of a step since the last one: with steps of 0.02 s, a game time of 1.015 and a
    // step at 1.0 give 0.75. The lower bound keeps a zero step from dividing by zero.
    const double past = (clock.gameTime() - clock.fixedStepTime()) / std::max(clock.fixedStep(), 1e-5f);
    const float t = static_cast<float>(std::clamp(past, 0.0, 1.0));
    const btTransform& a = record_->previousStepPose;
    const btTransform& b = record_->lastStepPose;
    const btQuaternion turn = a.getRotation().slerp(b.getRotation(), t);
    btTransform pose(turn, a.getOrigin().lerp(b.getOrigin(), t));
    // The step poses are those of the centre of mass, so going back by its offset gives the
    // object's origin.
    worldPosition = physics_detail::ToGlm(pose * -record_->centerOfMass);
    worldRotation = physics_detail::ToGlm(turn);
}

glm::vec3 RigidBody::worldCenterOfMass() const {
    if (record_ == nullptr) return position();
    // The offset is rotated but not scaled, so the record must hold it with any scale already
    // applied.
    return position() + rotation() * physics_detail::ToGlm(record_->centerOfMass);
}

void RigidBody::MoveTo(const glm::vec3& worldPosition) {
    if (record_ != nullptr && !kinematic) {
        // The whole distance in one step: 0.1 m at 0.02 s gives 5 m/s. It replaces the old
        // velocity.
        velocity = (worldPosition - position()) / record_->stepDt();
        return;
    }
    // Marks the transform write that follows as a move; unmarked, it would count as a teleport and
    // push nothing.
    if (record_ != nullptr) record_->sweptMove = true;
    transform().SetPosition(worldPosition);
}

void RigidBody::TurnTo(const glm::quat& worldRotation) {
    if (record_ != nullptr && !kinematic) {
        glm::quat turn = glm::normalize(worldRotation) * glm::inverse(rotation());
        // q and -q are the same rotation; a positive w picks the shorter way. A turn of 270
        // degrees becomes 90 degrees about the opposite axis.
        if (turn.w < 0.0f) turn = -turn;
        // Rounding can lift w just above 1, where acos gives NaN.
        const float angle = 2.0f * std::acos(std::min(turn.w, 1.0f));
        const glm::vec3 axis(turn.x, turn.y, turn.z);
        const float s = glm::length(axis);
        // With almost no turn the axis has no usable direction, so the body is told to stand still
        // instead of dividing by nearly zero.
        angularVelocity = s > 1e-6f ? axis / s * (angle / record_->stepDt()) : glm::vec3(0.0f);
        return;
    }
    if (record_ != nullptr) record_->sweptMove = true;
    transform().SetRotation(worldRotation);
}

void RigidBody::Teleport(const glm::vec3& worldPosition, const glm::quat& worldRotation, KeepVelocity keep) {
    if (record_ != nullptr) {
        // Cancels the mark of an earlier MoveTo or TurnTo, so that this write is not swept.
        record_->sweptMove = false;
        record_->keepVelocity = keep == KeepVelocity::Yes;
    }
    transform().SetPosition(worldPosition);
    transform().SetRotation(worldRotation);
}

bool RigidBody::IsSleeping() const {
    return record_ != nullptr && record_->inWorld && !record_->appliedKinematic && !record_->body->isActive();
}

void RigidBody::WakeUp() {
    // The true makes Bullet activate even a body flagged static or kinematic.
    if (record_ != nullptr && record_->body) record_->body->activate(true);
}

void RigidBody::Sleep() {
    if (record_ == nullptr || !record_->body || record_->appliedKinematic) return;
    record_->body->setLinearVelocity(btVector3(0, 0, 0));
    record_->body->setAngularVelocity(btVector3(0, 0, 0));
    record_->body->setActivationState(ISLAND_SLEEPING);
    // The fields and the record's pulled copies are cleared together; a difference would look like
    // a velocity written by game code.
    velocity = record_->pulledVelocity = glm::vec3(0.0f);
    angularVelocity = record_->pulledAngularVelocity = glm::vec3(0.0f);
}

glm::vec3 RigidBody::position() const { return transform().position(); }
glm::quat RigidBody::rotation() const { return transform().rotation(); }
void RigidBody::SetPosition(const glm::vec3& worldPosition) { transform().SetPosition(worldPosition); }
void RigidBody::SetRotation(const glm::quat& worldRotation) { transform().SetRotation(worldRotation); }

}  // namespace eng
