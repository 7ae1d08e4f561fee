// Joints: hinges are library constraints (their spring is a torque of ours); springs are
// impulses of ours between the two anchors, integrated implicitly. Both are (re)built from the bodies' poses
// when their settings change, and break when they hold more than their break force.
#include <algorithm>
#include <cmath>

#include "engine/core/guard.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace eng {
namespace physics_detail {
namespace {

// Without a body the pose is the identity, so world space serves as the frame of the missing side
// and the same formulas hold for joints tied to the world.
btTransform BodyPose(const BodyRecord* body) {
    return body != nullptr ? body->body->getWorldTransform() : btTransform::getIdentity();
}

// A frame whose z axis is `axis`, at `origin` (the library's hinge turns about its frames' z).
btTransform FrameAlong(const btVector3& axis, const btVector3& origin) {
    // `axis` must have unit length. The matrix constructor reads row by row, so x, y and `axis`
    // end up as the columns; ApplyJointForces reads the hinge axis back as column 2.
    btVector3 x, y;
    btPlaneSpace1(axis, x, y);
    btMatrix3x3 basis(x.x(), y.x(), axis.x(), x.y(), y.y(), axis.y(), x.z(), y.z(), axis.z());
    return btTransform(basis, origin);
}

bool SameLimits(const AngleLimits& a, const AngleLimits& b) {
    return a.min == b.min && a.max == b.max && a.bounciness == b.bounciness;
}

}  // namespace

// Joint settings are plain public fields, so changes are found by comparing them each step with
// the copies taken at the last build. Any difference tears the joint down and builds it again, or
// leaves it waiting until its bodies are ready.
void PhysicsScene::SyncJoints(float dt) {
    for (auto& record : joints_) {
        if (record->broken) continue;
        Joint& joint = *record->component;
        RigidBody* own = joint.object().Find<RigidBody>();
        BodyRecord* a = own != nullptr ? own->record_ : nullptr;
        RigidBody* connected = joint.attachedBody.get();
        BodyRecord* b = connected != nullptr ? connected->record_ : nullptr;
        const auto* hinge = dynamic_cast<const HingeJoint*>(&joint);
        const glm::vec3 axis = hinge != nullptr ? hinge->axis : glm::vec3(0.0f);
        const bool limited = hinge != nullptr && hinge->limited;
        const AngleLimits limits = hinge != nullptr ? hinge->limits : AngleLimits{};

        // `connected` is compared as well as `b`: a joint built against the world and then given a
        // body without a record has a null `b` both times. The attached anchor counts only when
        // set by hand, as the automatic mode writes that field itself.
        const bool same =
            record->built && a == record->bodyA && b == record->bodyB &&
            connected == record->builtConnected && joint.anchor == record->builtAnchor &&
            joint.autoAttachedAnchor == record->builtAuto &&
            (joint.autoAttachedAnchor || joint.attachedAnchor == record->builtConnectedAnchor) &&
            axis == record->builtAxis && limited == record->builtUseLimits &&
            SameLimits(limits, record->builtLimits) && joint.bodiesCollide == record->builtEnableCollision;
        if (same) {
            if (record->constraint) {
                // Break limits take effect without a rebuild. The library compares one impulse per
                // step, so the smaller limit is multiplied by the step: 500 at a dt of 0.02 gives
                // 10.
                const float limit = std::min(joint.breakingForce, joint.breakingTorque);
                record->constraint->setBreakingImpulseThreshold(std::isfinite(limit) ? limit * dt
                                                                                     : SIMD_INFINITY);
            }
            continue;
        }
        // The dynamics world holds a plain pointer to the constraint, so it must be removed there
        // before the record frees it.
        if (record->constraint && record->built) dynamics_.removeConstraint(record->constraint.get());
        record->constraint.reset();
        record->built = false;
        record->bodyA = nullptr;
        record->bodyB = nullptr;
        // A joint waits for its bodies to be in physics (a connected body that is disabled, or
        // whose object is inactive, holds the joint back).
        if (a == nullptr || !a->inWorld || (connected != nullptr && (b == nullptr || !b->inWorld))) continue;

        const Transform& t = joint.transform();
        const glm::vec3 worldAnchor = t.PointToWorld(joint.anchor);
        // In automatic mode this stays equal to `worldAnchor`, so both anchors start at the same
        // point and the joint does not pull when built.
        glm::vec3 connectedWorld = worldAnchor;
        if (joint.autoAttachedAnchor) {
            joint.attachedAnchor =
                connected != nullptr ? connected->transform().PointToLocal(worldAnchor) : worldAnchor;
        } else {
            connectedWorld = connected != nullptr ? connected->transform().PointToWorld(joint.attachedAnchor)
                                                  : joint.attachedAnchor;
        }
        const btTransform poseA = BodyPose(a);
        const btTransform poseB = BodyPose(b);
        if (hinge != nullptr) {
            glm::vec3 worldAxis = t.DirectionToWorld(axis);
            // An axis of zero length cannot be normalized, so the object's local x axis takes its
            // place. The negated test also catches NaN.
            if (!(glm::length(worldAxis) > 1e-6f)) worldAxis = t.DirectionToWorld(glm::vec3(1, 0, 0));
            const btVector3 z = ToBt(glm::normalize(worldAxis));
            // Both frames are built from the same world axis and then moved into each body's
            // space. Their x and y axes coincide at this moment, which is why the hinge angle
            // counts from the pose at build time.
            record->frameA = poseA.inverse() * FrameAlong(z, ToBt(worldAnchor));
            record->frameB = poseB.inverse() * FrameAlong(z, ToBt(connectedWorld));
            btRigidBody& bodyB = b != nullptr ? *b->body : btTypedConstraint::getFixedBody();
            auto constraint =
                std::make_unique<btHingeConstraint>(*a->body, bodyB, record->frameA, record->frameB);
            if (limited) constraint->setLimit(glm::radians(limits.min), glm::radians(limits.max));
            const float limit = std::min(joint.breakingForce, joint.breakingTorque);
            constraint->setBreakingImpulseThreshold(std::isfinite(limit) ? limit * dt : SIMD_INFINITY);
            record->constraint = std::move(constraint);
            // The library's flag asks whether to disable collisions between the linked bodies,
            // hence the negation. It is only passed here, so a change of `bodiesCollide` needs a
            // rebuild.
            dynamics_.addConstraint(record->constraint.get(), !joint.bodiesCollide);
        } else {
            // A spring needs only its two anchor points, in body space, and has no library
            // constraint; ApplyJointForces does its work.
            record->frameA = btTransform(btMatrix3x3::getIdentity(), poseA.invXform(ToBt(worldAnchor)));
            record->frameB = btTransform(btMatrix3x3::getIdentity(), poseB.invXform(ToBt(connectedWorld)));
        }
        // Sleeping bodies would not react to the new joint.
        a->body->activate(true);
        if (b != nullptr) b->body->activate(true);
        record->built = true;
        record->bodyA = a;
        record->bodyB = b;
        record->builtConnected = connected;
        record->builtAnchor = joint.anchor;
        record->builtAuto = joint.autoAttachedAnchor;
        record->builtConnectedAnchor = joint.attachedAnchor;
        record->builtAxis = axis;
        record->builtUseLimits = limited;
        record->builtLimits = limits;
        record->builtEnableCollision = joint.bodiesCollide;
    }
}

// In radians. The cast holds because SyncJoints creates no other kind of constraint.
float PhysicsScene::HingeAngle(const JointRecord& record) const {
    if (!record.built || !record.constraint) return 0.0f;
    auto* hinge = static_cast<btHingeConstraint*>(record.constraint.get());
    return hinge->getHingeAngle(BodyPose(record.bodyA), BodyPose(record.bodyB));
}

void PhysicsScene::ApplyJointForces(float dt) {
    for (auto& record : joints_) {
        if (!record->built || record->broken) continue;
        btRigidBody* a = record->bodyA->body.get();
        btRigidBody* b = record->bodyB != nullptr ? record->bodyB->body.get() : nullptr;
        const btTransform poseA = a->getWorldTransform();
        const btTransform poseB = BodyPose(record->bodyB);
        if (record->isHinge) {
            const auto& hinge = static_cast<const HingeJoint&>(*record->component);
            if (!hinge.sprung) continue;
            // Angle of body A against body B about the hinge axis, and its rate.
            const btVector3 axis = poseA.getBasis() * record->frameA.getBasis().getColumn(2);
            const float angle = HingeAngle(*record);
            const btVector3 wb = b != nullptr ? b->getAngularVelocity() : btVector3(0, 0, 0);
            const float rate = (a->getAngularVelocity() - wb).dot(axis);
            const float torque = -(hinge.spring.stiffness * (angle - glm::radians(hinge.spring.targetAngle)) +
                                   hinge.spring.damping * rate);
            // Skipping here also skips the activation below, so a hinge at rest on its target lets
            // its bodies fall asleep.
            if (torque == 0.0f) continue;
            a->applyTorque(axis * torque);
            // The opposite torque on the other body keeps the pair's total angular momentum
            // unchanged.
            if (b != nullptr) b->applyTorque(-axis * torque);
        } else {
            const auto& spring = static_cast<const SpringJoint&>(*record->component);
            const btVector3 pa = poseA * record->frameA.getOrigin();
            const btVector3 pb = poseB * record->frameB.getOrigin();
            const btVector3 d = pb - pa;
            const float distance = d.length();
            float stretch = 0.0f;
            // Positive when too far apart, negative when too close. With limits 1 and 2, a
            // distance of 2.5 gives 0.5 and a distance of 0.6 gives -0.4.
            if (distance > spring.maxDistance) stretch = distance - spring.maxDistance;
            if (distance < spring.minDistance) stretch = distance - spring.minDistance;
            // Slack is a threshold and is not subtracted: past it the whole stretch counts.
            // Anchors that coincide give no direction to push along.
            if (std::abs(stretch) <= spring.slack || !(distance > 1e-6f)) continue;
            const btVector3 dir = d / distance;
            const btVector3 ra = pa - poseA.getOrigin();
            const btVector3 rb = b != nullptr ? pb - poseB.getOrigin() : btVector3(0, 0, 0);
            const btVector3 va = a->getVelocityInLocalPoint(ra);
            const btVector3 vb = b != nullptr ? b->getVelocityInLocalPoint(rb) : btVector3(0, 0, 0);
            // The stretching speed the step would reach without the spring (gravity and the
            // forces of the step included): what the spring must answer at the end of the step.
            auto drift = [dt](const btRigidBody* body) {
                // Bodies without inverse mass are not moved by forces. Gravity is already an
                // acceleration, so only the force is scaled by the inverse mass.
                if (body == nullptr || !(body->getInvMass() > 0.0f)) return btVector3(0, 0, 0);
                return (body->getGravity() + body->getTotalForce() * body->getInvMass()) * dt;
            };
            const float rate = (vb - va + drift(b) - drift(a)).dot(dir);
            // Integrated implicitly, as an impulse for the step: the spring's pull at the end
            // of the step, not at its start, so that no stiffness or damping can blow it up.
            // `invMass` is how much the stretching speed changes for a unit impulse.
            const float invMass = a->computeImpulseDenominator(pa, dir) +
                                  (b != nullptr ? b->computeImpulseDenominator(pb, dir) : 0.0f);
            if (!(invMass > 0.0f)) continue;
            const float k = spring.spring, c = spring.damper;
            // Solves J = dt * (k * s + c * v) for the stretch s and speed v at the end of the
            // step, where v = rate - invMass * J and s = stretch + dt * v. With k 10, c 0.2, dt
            // 0.02, stretch 1, rate 0 and invMass 1, J is 0.2 / 1.008, about 0.198, slightly below
            // the explicit 0.2.
            const float impulse =
                dt * (k * stretch + (c + dt * k) * rate) / (1.0f + (dt * c + dt * dt * k) * invMass);
            // Impulse over dt is the mean force of the step. A breaking spring applies nothing;
            // CheckBrokenJoints finishes the break.
            if (std::abs(impulse / dt) > spring.breakingForce) {
                record->broken = true;
                continue;
            }
            // A positive impulse draws the anchors together, a negative one pushes them apart.
            a->applyImpulse(dir * impulse, ra);
            if (b != nullptr) b->applyImpulse(-dir * impulse, rb);
        }
        a->activate();
        if (b != nullptr) b->activate();
    }
}

void PhysicsScene::CheckBrokenJoints(float dt) {
    (void)dt;
    // Handlers may disable or destroy joints, which can change `joints_`, so broken joints are
    // gathered first and told about after the loop.
    std::vector<Ref<Joint>> broken;
    for (auto& record : joints_) {
        // The library disables a constraint whose impulse passed its threshold.
        if (record->constraint && record->built && !record->constraint->isEnabled()) record->broken = true;
        if (!record->broken || !record->built) continue;
        if (record->constraint) dynamics_.removeConstraint(record->constraint.get());
        record->constraint.reset();
        // Clearing `built` makes the break reported once, while `broken` stays set and keeps
        // SyncJoints from building the joint again.
        record->built = false;
        broken.push_back(record->ref);
    }
    for (const Ref<Joint>& joint : broken) {
        if (!joint) continue;
        // Read before any handler runs, since a handler may destroy the joint.
        const float force = joint->breakingForce;
        SceneObject& object = joint->object();
        std::vector<Ref<Component>> components;
        // Weak references, taken up front: handlers may add or remove components, and one
        // destroyed meanwhile is skipped.
        for (Component* c : object.FindAll<Component>()) components.emplace_back(c);
        for (const Ref<Component>& c : components) {
            if (Component* target = c.get()) GuardedCall([&] { target->OnJointBroken(force); });
        }
        if (joint) world_.Destroy(*joint);
    }
}

}  // namespace physics_detail

void Joint::OnCreate() {
    // What a joint acts on: its own object's body.
    if (object().Find<RigidBody>() == nullptr) object().AddComponent<RigidBody>();
}

// Only registers the joint; its constraint or frames are made later by SyncJoints.
void Joint::OnEnabled() { PhysicsWorld::Of(world()).Add(*this); }

void Joint::OnDisabled() {
    if (auto* physics = world().FindModule<PhysicsWorld>()) physics->Remove(*this);
}

float HingeJoint::angle() const {
    auto* physics = world().FindModule<PhysicsWorld>();
    if (physics == nullptr || record_ == nullptr) return 0.0f;
    return glm::degrees(physics->scene_->HingeAngle(*record_));
}

}  // namespace eng
