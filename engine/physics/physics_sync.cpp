// Catching up with the scene before a step or a cast, and writing the step's results back.
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "engine/physics/physics_scene.h"
#include "engine/scene/scene_object.h"

namespace eng::physics_detail {
namespace {

constexpr float kFriction = 0.6f;
// Rolling resistance, as a lever arm in metres: a contact resists a roll with up to this times
// its normal force. Without it a round body (a capsule, a sphere) resting on a box never stops:
// the contact points the library keeps from earlier steps turn with the body and, still pushing
// up a few millimetres behind its lowest point, roll it on a little each step, so a can on a
// flat lawn creeps off at 0.2 m/s. A centimetre holds it (the push is some 5 mm off centre)
// and is too little to be felt in a push, a throw or a drag.
constexpr float kRollingFriction = 0.01f;
// Below these speeds (metres and radians per second) for two seconds a body falls asleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

glm::mat4 LocalMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.positionInParent()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(glm::mat4(1.0f), t.localScale());
}

// The collider's object relative to its body's frame, with the body's own scale: what its place
// in the body's compound shape depends on.
glm::mat4 RelativeMatrix(const Transform& collider, const Transform& body) {
    glm::mat4 m(1.0f);
    for (const Transform* t = &collider; t != nullptr && t != &body; t = t->parent()) m = LocalMatrix(*t) * m;
    return glm::scale(glm::mat4(1.0f), body.worldScale()) * m;
}

glm::vec3 AbsScale(const glm::vec3& s) { return glm::abs(s); }

// Library damping for a drag: v *= 1 / (1 + drag dt) per step equals (1 - damping)^dt.
float DampingFor(float drag, float dt) {
    if (!(drag > 0.0f)) return 0.0f;
    const float perStep = 1.0f / (1.0f + drag * dt);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

btVector3 AxisFactors(BodyLocks c, BodyLocks x, BodyLocks y, BodyLocks z) {
    return {HasFlag(c, x) ? 0.0f : 1.0f, HasFlag(c, y) ? 0.0f : 1.0f, HasFlag(c, z) ? 0.0f : 1.0f};
}

// The library body's pose for an object pose: moved by the centre of mass.
btTransform LibraryPose(const BodyRecord& record, const Transform& t) {
    btTransform pose = ToBt(t.position(), t.rotation());
    pose.setOrigin(pose * record.centerOfMass);
    return pose;
}

// A rough volume of a collider's shape (its box), to weigh it in its body's centre of mass.
// Asks for the cache line at `p` ahead of its use.
void Prefetch(const void* p) { __builtin_prefetch(p); }

float VolumeOf(const btCollisionShape& shape) {
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 e = hi - lo;
    return std::max(e.x() * e.y() * e.z(), 1e-9f);
}

}  // namespace

void PhysicsScene::WakeTouching(const btCollisionObject& object) {
    const int manifolds = dispatcher_.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        const btCollisionObject* other = nullptr;
        if (m->getBody0() == &object) other = m->getBody1();
        if (m->getBody1() == &object) other = m->getBody0();
        if (other != nullptr && !other->isStaticOrKinematicObject())
            const_cast<btCollisionObject*>(other)->activate(true);
    }
}

btTransform PhysicsScene::ShapeWorldTransform(const ColliderRecord& record) const {
    const Transform& t = record.component->transform();
    return ToBt(t.PointToWorld(record.desc.center), t.rotation());
}

BodyRecord* PhysicsScene::FindOwner(const Collider& collider) const {
    for (const Transform* t = &collider.transform(); t != nullptr; t = t->parent()) {
        for (const auto& component : t->object().components()) {
            if (auto* body = dynamic_cast<RigidBody*>(component.get())) {
                if (body->record_ != nullptr) return body->record_;
            }
        }
    }
    return nullptr;
}

void PhysicsScene::RebuildStructure() {
    structureDirty_ = false;
    seenHierarchyVersion_ = Transform::hierarchyVersion();

    for (auto& body : bodies_) {
        int depth = 0;
        for (const Transform* t = body->component->transform().parent(); t != nullptr; t = t->parent())
            ++depth;
        body->depth = depth;
    }
    bodiesByDepth_.clear();
    for (auto& body : bodies_) bodiesByDepth_.push_back(body.get());
    std::stable_sort(bodiesByDepth_.begin(), bodiesByDepth_.end(),
                     [](const BodyRecord* a, const BodyRecord* b) { return a->depth < b->depth; });
    for (std::size_t i = 0; i < bodiesByDepth_.size(); ++i)
        bodiesByDepth_[i]->order = static_cast<std::uint32_t>(i);

    for (auto& collider : colliders_) {
        BodyRecord* owner = FindOwner(*collider->component);
        const bool trigger = collider->component->trigger;
        const bool wasSolidPart = collider->owner != nullptr && !collider->trigger;
        const bool isSolidPart = owner != nullptr && !trigger;
        if (owner == collider->owner && wasSolidPart == isSolidPart) {
            collider->trigger = trigger;
            continue;
        }
        if (wasSolidPart) {
            auto& list = collider->owner->colliders;
            list.erase(std::remove(list.begin(), list.end(), collider.get()), list.end());
            collider->owner->shapeDirty = true;
        }
        collider->owner = owner;
        collider->trigger = trigger;
        collider->childIndex = -1;
        if (isSolidPart) {
            auto& list = owner->colliders;
            list.insert(std::upper_bound(
                            list.begin(), list.end(), collider.get(),
                            [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; }),
                        collider.get());
            owner->shapeDirty = true;
        }
    }
}

void PhysicsScene::SyncColliderShape(ColliderRecord& record) {
    ShapeDesc desc;
    record.component->Refresh();
    record.component->Describe(desc);
    desc.trigger = record.trigger;
    const glm::vec3 scale = !record.poseDirty && record.shapeBuilt
                                ? record.builtScale
                                : AbsScale(record.component->transform().worldScale());
    const bool forDynamic = record.owner != nullptr && !record.trigger && record.owner->dynamic();
    const bool meshKindChanged = desc.kind == ShapeKind::Mesh && forDynamic != record.builtForDynamic;
    if (record.shapeBuilt && desc == record.desc && scale == record.builtScale && !meshKindChanged) return;
    BuildShape(record, desc, scale, forDynamic);
    Queue(record);  // its collision object follows
    if (record.owner != nullptr && !record.trigger) {
        record.owner->shapeDirty = true;
        Queue(*record.owner);
    } else if (record.object) {
        // A collision object keeps per-pair state for its old shape: it goes out and comes back in.
        RemoveColliderObject(record);
    }
}

void PhysicsScene::AddColliderObject(ColliderRecord& record) {
    if (!record.object) {
        record.object = std::make_unique<btCollisionObject>();
        record.object->setUserIndex(kColliderObject);
        record.object->setUserPointer(&record);
        record.object->setFriction(kFriction);
    }
    int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (record.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    record.object->setCollisionFlags(flags);
    record.object->setCollisionShape(record.shape.get());
    record.object->setWorldTransform(ShapeWorldTransform(record));
    record.syncedPose.Update(record.component->transform());
    // Resting static colliders do not wake sleeping bodies every step (as the library treats
    // static bodies); one that has been moved stays awake.
    // A trigger looks for what it overlaps every step, even when everything around it is still
    // (a resting trigger would not see a still kinematic body, nor a body's trigger the static
    // colliders around it). It wakes nothing: it does not touch.
    if (record.trigger) {
        record.object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        record.object->forceActivationState(record.objectMoved ? ACTIVE_TAG : ISLAND_SLEEPING);
    }
    if (record.trigger || record.objectMoved) {
        record.countedAwake = true;
        ++awakeColliderObjects_;
    }
    record.objectOwnerId = record.owner != nullptr ? record.owner->id : 0;
    dynamics_.addCollisionObject(
        record.object.get(),
        record.trigger ? btBroadphaseProxy::SensorTrigger : btBroadphaseProxy::StaticFilter,
        btBroadphaseProxy::AllFilter);
    record.objectInWorld = true;
}

void PhysicsScene::RemoveColliderObject(ColliderRecord& record) {
    if (record.objectInWorld) {
        // What rested on it falls once it is gone.
        WakeTouching(*record.object);
        dynamics_.removeCollisionObject(record.object.get());
    }
    record.objectInWorld = false;
    if (record.countedAwake) {
        record.countedAwake = false;
        --awakeColliderObjects_;
    }
}

void PhysicsScene::SyncColliderObject(ColliderRecord& record) {
    const bool wanted = record.shapeBuilt && (record.owner == nullptr || record.trigger);
    if (!wanted) {
        RemoveColliderObject(record);
        return;
    }
    const std::uint32_t ownerId = record.owner != nullptr ? record.owner->id : 0;
    if (record.objectInWorld && ownerId != record.objectOwnerId) RemoveColliderObject(record);
    if (!record.objectInWorld) {
        AddColliderObject(record);
        return;
    }
    // A body's trigger moves with its body: the body's write-back lists its transform too.
    if (!record.poseDirty) return;
    if (!record.syncedPose.Update(record.component->transform())) return;
    record.object->setWorldTransform(ShapeWorldTransform(record));
    if (!record.objectMoved) {
        record.objectMoved = true;
        if (record.object->getActivationState() != DISABLE_DEACTIVATION)
            record.object->forceActivationState(ACTIVE_TAG);
        if (!record.countedAwake) {
            record.countedAwake = true;
            ++awakeColliderObjects_;
        }
    }
    dynamics_.updateSingleAabb(record.object.get());
}

void PhysicsScene::CreateBody(BodyRecord& record) {
    if (!record.empty) record.empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, record.empty.get());
    info.m_friction = kFriction;
    info.m_rollingFriction = kRollingFriction;
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    record.body = std::make_unique<btRigidBody>(info);
    record.body->setUserIndex(kBodyObject);
    record.body->setUserPointer(&record);
    record.body->setCollisionFlags(record.body->getCollisionFlags() |
                                   btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    const Transform& t = record.component->transform();
    const btTransform pose = ToBt(t.position(), t.rotation());
    record.body->setWorldTransform(pose);
    record.body->setInterpolationWorldTransform(pose);
    record.syncedPose.Update(t);
    record.appliedMass = -1.0f;  // ApplySettings sets everything on its first pass
    record.appliedKinematic = !record.component->kinematic;
    record.appliedGravity = !record.component->affectedByGravity;
    record.appliedDrag = -1.0f;
    record.appliedAngularDrag = -1.0f;
    record.appliedLocks = static_cast<BodyLocks>(-1);
    record.pulledVelocity = record.component->velocity;
    record.pulledAngularVelocity = record.component->angularVelocity;
    record.body->setLinearVelocity(ToBt(record.component->velocity));
    record.body->setAngularVelocity(ToBt(record.component->angularVelocity));
    record.shapeDirty = true;
}

void PhysicsScene::ReAddBody(BodyRecord& record) {
    if (record.inWorld) dynamics_.removeRigidBody(record.body.get());
    // Our overlap filter decides the pairs; the groups only tell the library's own code what is
    // static.
    const bool dynamic = !record.appliedKinematic;
    dynamics_.addRigidBody(record.body.get(),
                           dynamic ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::StaticFilter,
                           btBroadphaseProxy::AllFilter);
    // The library puts what it adds as static to sleep; a body that comes back dynamic (or with a
    // new shape) starts awake.
    if (dynamic) record.body->forceActivationState(ACTIVE_TAG);
    record.inWorld = true;
}

void PhysicsScene::UpdateMass(BodyRecord& record) {
    btRigidBody& body = *record.body;
    if (record.appliedKinematic) {
        record.localInertia.setValue(0, 0, 0);
        body.setMassProps(0.0f, record.localInertia);
    } else {
        const float mass = record.appliedMass;
        btVector3 inertia(0, 0, 0);
        if (record.hasUnitInertia) {
            inertia = record.unitInertia * mass;
        } else {
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        }
        if (inertia.isZero()) {
            // A body without colliders: a small ball's inertia, so that torques still turn it.
            const float i = 0.4f * mass * 0.25f;
            inertia.setValue(i, i, i);
        }
        record.localInertia = inertia;
        body.setMassProps(mass, inertia);
    }
    body.updateInertiaTensor();
}

void PhysicsScene::RebuildBodyShape(BodyRecord& record) {
    record.shapeDirty = false;
    if (!record.body) return;
    if (record.compound) retiredCompounds_.push_back(std::move(record.compound));
    btCollisionShape* shape = record.empty.get();
    const Transform& bodyTransform = record.component->transform();
    std::vector<ColliderRecord*> parts;
    for (ColliderRecord* c : record.colliders) {
        c->childIndex = -1;
        if (c->shapeBuilt) parts.push_back(c);
    }
    // Each part's pose in the body's frame, and the centre of mass they give.
    struct Part {
        btTransform pose;
        float volume = 0.0f;
    };
    std::vector<Part> poses;
    btVector3 center(0, 0, 0);
    float volume = 0.0f;
    for (ColliderRecord* c : parts) {
        c->syncedRelative = RelativeMatrix(c->component->transform(), bodyTransform);
        const glm::vec3 origin = glm::vec3(c->syncedRelative * glm::vec4(c->desc.center, 1.0f));
        const glm::quat rotation =
            glm::inverse(bodyTransform.rotation()) * c->component->transform().rotation();
        poses.push_back({ToBt(origin, rotation), VolumeOf(*c->shape)});
        center += poses.back().pose.getOrigin() * poses.back().volume;
        volume += poses.back().volume;
    }
    const RigidBody& rb = *record.component;
    if (!rb.automaticCenterOfMass) {
        center = ToBt(rb.centerOfMass * bodyTransform.worldScale());
    } else {
        center = volume > 0.0f ? center / volume : btVector3(0, 0, 0);
    }
    record.centerOfMass = center;
    record.hasUnitInertia = false;
    if (parts.size() == 1 && &parts[0]->component->transform() == &bodyTransform &&
        parts[0]->desc.center == glm::vec3(0.0f) && center.isZero()) {
        shape = parts[0]->shape.get();
    } else if (!parts.empty()) {
        record.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
        // The inertia of 1 kg shared by volume: each part's own about its centre, carried to
        // the body's centre of mass (diagonal in the body's frame, as the library keeps it).
        btMatrix3x3 inertia(0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            ColliderRecord* c = parts[i];
            btTransform pose = poses[i].pose;
            pose.setOrigin(pose.getOrigin() - center);
            c->childIndex = record.compound->getNumChildShapes();
            record.compound->addChildShape(pose, c->shape.get());
            const float m = volume > 0.0f ? poses[i].volume / volume : 0.0f;
            btVector3 own(0, 0, 0);
            c->shape->calculateLocalInertia(m, own);
            const btMatrix3x3& r = pose.getBasis();
            btMatrix3x3 local = r.scaled(own) * r.transpose();
            const btVector3 d = pose.getOrigin();
            const float dd = d.dot(d);
            for (int a = 0; a < 3; ++a) {
                for (int b = 0; b < 3; ++b) local[a][b] += m * ((a == b ? dd : 0.0f) - d[a] * d[b]);
            }
            for (int a = 0; a < 3; ++a) inertia[a] += local[a];
        }
        record.unitInertia = btVector3(inertia[0][0], inertia[1][1], inertia[2][2]);
        record.hasUnitInertia = !record.unitInertia.fuzzyZero();
        shape = record.compound.get();
    }
    // The library keeps per-pair state for the old shape: the body goes out and comes back in.
    if (record.inWorld) {
        WakeTouching(*record.body);
        dynamics_.removeRigidBody(record.body.get());
        record.inWorld = false;
    }
    record.body->setCollisionShape(shape);
    {
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 e = (hi - lo) * 0.5f;
        record.sweepRadius = std::max(0.0f, std::min({e.x(), e.y(), e.z()}));
        record.appliedContinuous = !record.component->continuousCollision;  // applied again below
        // ... at the next sync, whose scan must not find the settings unchanged.
        if (record.scanIndex < bodyScan_.size()) bodyScan_[record.scanIndex].seen.known = false;
    }
    const btTransform pose = LibraryPose(record, bodyTransform);
    record.body->setWorldTransform(pose);
    record.body->setInterpolationWorldTransform(pose);
    UpdateMass(record);
    ReAddBody(record);
}

void PhysicsScene::ApplySettings(BodyRecord& record, float dt) {
    RigidBody& rb = *record.component;
    btRigidBody& body = *record.body;
    const float mass = std::max(rb.mass, 1e-7f);
    const bool first = record.appliedMass < 0.0f;
    const bool kinematicChanged = rb.kinematic != record.appliedKinematic;
    if (kinematicChanged || mass != record.appliedMass) {
        record.appliedKinematic = rb.kinematic;
        record.appliedMass = mass;
        if (kinematicChanged) {
            int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
            if (rb.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            body.setCollisionFlags(flags);
            if (!first) {
                // A body that changes kind starts from rest.
                body.setLinearVelocity(btVector3(0, 0, 0));
                body.setAngularVelocity(btVector3(0, 0, 0));
                rb.velocity = record.pulledVelocity = glm::vec3(0.0f);
                rb.angularVelocity = record.pulledAngularVelocity = glm::vec3(0.0f);
            }
            body.setInterpolationWorldTransform(body.getWorldTransform());
            if (rb.kinematic) {
                // Still until it is moved, so that what rests on it can fall asleep.
                body.forceActivationState(ISLAND_SLEEPING);
            } else {
                body.forceActivationState(ACTIVE_TAG);
                body.activate(true);
            }
            // Mesh colliders change between hull and triangles with the kind of body.
            for (ColliderRecord* c : record.colliders) {
                if (c->desc.kind == ShapeKind::Mesh) SyncColliderShape(*c);
            }
        }
        UpdateMass(record);
        if (record.inWorld && kinematicChanged) ReAddBody(record);
    }
    if (rb.affectedByGravity != record.appliedGravity) {
        record.appliedGravity = rb.affectedByGravity;
        if (rb.affectedByGravity) {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(dynamics_.getGravity());
        } else {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
        body.activate();
    }
    if (rb.drag != record.appliedDrag || rb.angularDrag != record.appliedAngularDrag ||
        dt != record.appliedDt) {
        record.appliedDrag = rb.drag;
        record.appliedAngularDrag = rb.angularDrag;
        record.appliedDt = dt;
        body.setDamping(DampingFor(rb.drag, dt), DampingFor(rb.angularDrag, dt));
    }
    if (rb.locks != record.appliedLocks) {
        record.appliedLocks = rb.locks;
        using C = BodyLocks;
        body.setLinearFactor(AxisFactors(rb.locks, C::LockMoveX, C::LockMoveY, C::LockMoveZ));
        body.setAngularFactor(AxisFactors(rb.locks, C::LockTurnX, C::LockTurnY, C::LockTurnZ));
    }
    if (rb.continuousCollision != record.appliedContinuous) {
        record.appliedContinuous = rb.continuousCollision;
        // Swept once it moves more than half its thickness in a step.
        body.setCcdMotionThreshold(rb.continuousCollision ? record.sweepRadius : 0.0f);
        body.setCcdSweptSphereRadius(rb.continuousCollision ? record.sweepRadius * 0.8f : 0.0f);
    }
    record.velocityWritten = false;
    if (!record.appliedKinematic) {
        record.velocityWritten =
            rb.velocity != record.pulledVelocity || rb.angularVelocity != record.pulledAngularVelocity;
        if (rb.velocity != record.pulledVelocity) {
            body.setLinearVelocity(ToBt(rb.velocity) * body.getLinearFactor());
            body.activate(true);
        }
        if (rb.angularVelocity != record.pulledAngularVelocity) {
            body.setAngularVelocity(ToBt(rb.angularVelocity) * body.getAngularFactor());
            body.activate(true);
        }
    }
    record.pulledVelocity = rb.velocity;
    record.pulledAngularVelocity = rb.angularVelocity;
}

void PhysicsScene::SyncBodyPose(BodyRecord& record) {
    const Transform& t = record.component->transform();
    btRigidBody& body = *record.body;
    if (record.poseDirty && record.syncedPose.Update(t)) {
        const btTransform pose = LibraryPose(record, t);
        if (record.appliedKinematic) {
            // A move starts from the last pose, so the step gives the body the move's velocity
            // and it pushes; a teleport starts where it lands.
            // A cast may have synced a move already: the move still starts at the last step.
            if (!record.movedSinceStep) {
                body.setInterpolationWorldTransform(record.sweptMove ? body.getWorldTransform() : pose);
            } else if (!record.sweptMove) {
                body.setInterpolationWorldTransform(pose);
            }
            record.movedSinceStep = true;
            if (!record.movedKinematic) {
                record.movedKinematic = true;
                movedKinematics_.push_back(&record);
            }
            body.setWorldTransform(pose);
            body.forceActivationState(ACTIVE_TAG);
            body.activate(true);
        } else {
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            record.hasStepPoses = false;  // drawn where it was put, not sliding there
            if (!record.keepVelocity && !record.velocityWritten) {
                body.setLinearVelocity(btVector3(0, 0, 0));
                body.setAngularVelocity(btVector3(0, 0, 0));
                record.component->velocity = record.pulledVelocity = glm::vec3(0.0f);
                record.component->angularVelocity = record.pulledAngularVelocity = glm::vec3(0.0f);
            }
            body.activate(true);
        }
        if (record.inWorld) dynamics_.updateSingleAabb(&body);
    } else if (record.appliedKinematic && !record.movedSinceStep &&
               body.getActivationState() != ISLAND_SLEEPING) {
        // Not moved since the last step: it stands still and lets what rests on it sleep.
        body.setInterpolationWorldTransform(body.getWorldTransform());
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(ISLAND_SLEEPING);
    }
    record.sweptMove = false;
    record.keepVelocity = false;
    if (!record.compound || !record.childPosesDirty) return;
    bool childMoved = false;
    for (ColliderRecord* c : record.colliders) {
        if (c->childIndex < 0) continue;
        const glm::mat4 rel = RelativeMatrix(c->component->transform(), t);
        if (rel == c->syncedRelative) continue;
        c->syncedRelative = rel;
        const glm::vec3 origin = glm::vec3(rel * glm::vec4(c->desc.center, 1.0f));
        const glm::quat rotation = glm::inverse(t.rotation()) * c->component->transform().rotation();
        btTransform pose = ToBt(origin, rotation);
        pose.setOrigin(pose.getOrigin() - record.centerOfMass);
        record.compound->updateChildTransform(c->childIndex, pose, true);
        childMoved = true;
    }
    if (childMoved && record.inWorld) {
        record.body->activate(true);
        dynamics_.updateSingleAabb(record.body.get());
    }
}

void PhysicsScene::Queue(BodyRecord& record) {
    if (record.queued) return;
    record.queued = true;
    queuedBodies_.push_back(&record);
}

void PhysicsScene::Queue(ColliderRecord& record) {
    if (record.queued) return;
    record.queued = true;
    queuedColliders_.push_back(&record);
}

void PhysicsScene::MarkPose(BodyRecord& record) {
    record.poseDirty = true;
    Queue(record);
}

void PhysicsScene::MarkPose(ColliderRecord& record) {
    record.poseDirty = true;
    Queue(record);
    if (record.owner != nullptr && record.childIndex >= 0) {
        record.owner->childPosesDirty = true;
        Queue(*record.owner);
    }
}

void PhysicsScene::TakeMovedPoses(bool everything) {
    poseWatch_.Take(movedTags_);
    if (everything) {
        for (auto& collider : colliders_) MarkPose(*collider);
        for (auto& body : bodies_) {
            MarkPose(*body);
            body->childPosesDirty = true;
        }
        return;
    }
    for (void* tag : movedTags_) {
        const auto* entry = static_cast<const WatchEntry*>(tag);
        if (entry->body != nullptr) MarkPose(*entry->body);
        for (ColliderRecord* c : entry->colliders) MarkPose(*c);
    }
}

void PhysicsScene::SyncBody(BodyRecord& record, float dt) {
    if (!record.body) CreateBody(record);
    ApplySettings(record, dt);
    const bool reshaped = record.shapeDirty;
    if (reshaped) RebuildBodyShape(record);
    SyncBodyPose(record);
    const bool limited = record.component->maxAngularSpeed < std::numeric_limits<float>::infinity();
    if (limited != record.limited) {
        record.limited = limited;
        if (limited) {
            limitedBodies_.push_back(&record);
        } else {
            limitedBodies_.erase(std::remove(limitedBodies_.begin(), limitedBodies_.end(), &record),
                                 limitedBodies_.end());
        }
    }
    // Taken after the sync's own writes (a teleport stops the body). A new shape leaves settings
    // to apply again at the next sync (continuous collision sweeps by the shape's size).
    if (record.scanIndex < bodyScan_.size()) {
        bodyScan_[record.scanIndex].seen = reshaped ? BodySettings{} : BodySettings::Of(*record.component);
    }
}

void PhysicsScene::RebuildScans() {
    bodyScan_.clear();
    for (BodyRecord* body : bodiesByDepth_) {
        body->scanIndex = static_cast<std::uint32_t>(bodyScan_.size());
        bodyScan_.push_back({body->component, body, BodySettings{}});
    }
    colliderScan_.clear();
    for (auto& collider : colliders_) {
        collider->scanIndex = static_cast<std::uint32_t>(colliderScan_.size());
        colliderScan_.push_back({collider->component, collider.get()});
    }
}

void PhysicsScene::Sync(float dt, bool settings) {
    lastDt_ = dt;
    if (settings) {
        // The game writes settings as plain fields: compare them all, from the dense lists.
        // The components are scattered over the heap: ask for them a few entries ahead.
        constexpr std::size_t kAhead = 16;
        for (std::size_t i = 0; i < colliderScan_.size(); ++i) {
            if (i + kAhead < colliderScan_.size()) Prefetch(&colliderScan_[i + kAhead].component->trigger);
            const ColliderScan& scan = colliderScan_[i];
            if (SameShape(*scan.component, scan)) continue;
            if (scan.component->trigger != scan.record->trigger || !scan.record->shapeBuilt)
                structureDirty_ = true;
            Queue(*scan.record);
        }
    }
    const bool rebuilt = structureDirty_ || Transform::hierarchyVersion() != seenHierarchyVersion_;
    if (rebuilt) {
        RebuildStructure();
        RebuildScans();
    }
    // Every pose after a change of structure; else those whose transforms were written.
    TakeMovedPoses(rebuilt);
    // Shapes rebuilt here queue more colliders: walk by index.
    for (std::size_t i = 0; i < queuedColliders_.size(); ++i) {
        ColliderRecord& collider = *queuedColliders_[i];
        SyncColliderShape(collider);
        if (collider.scanIndex < colliderScan_.size()) {
            ColliderScan& scan = colliderScan_[collider.scanIndex];
            scan.kind = collider.desc.kind;
            scan.center = collider.desc.center;
            scan.size = collider.desc.size;
            scan.trigger = collider.trigger;
            scan.known = collider.shapeBuilt && collider.desc.kind != ShapeKind::Mesh;
        }
    }
    if (settings) {
        constexpr std::size_t kAhead = 16;
        const bool newStep = dt != scanDt_;
        scanDt_ = dt;
        for (std::size_t i = 0; i < bodyScan_.size(); ++i) {
            if (i + kAhead < bodyScan_.size()) Prefetch(&bodyScan_[i + kAhead].component->mass);
            const BodyScan& scan = bodyScan_[i];
            if (newStep || !scan.seen.SameAs(*scan.component)) Queue(*scan.record);
        }
    }
    std::sort(queuedBodies_.begin(), queuedBodies_.end(),
              [](const BodyRecord* a, const BodyRecord* b) { return a->order < b->order; });
    for (std::size_t i = 0; i < queuedBodies_.size(); ++i) SyncBody(*queuedBodies_[i], dt);
    // Kinematic bodies the last step left awake that have not moved since fall still.
    for (BodyRecord* body : awakeKinematics_) {
        if (!body->queued) SyncBodyPose(*body);
    }
    awakeKinematics_.clear();
    for (std::size_t i = 0; i < queuedColliders_.size(); ++i) SyncColliderObject(*queuedColliders_[i]);
    for (BodyRecord* body : queuedBodies_) {
        body->queued = body->poseDirty = body->childPosesDirty = false;
        // Looked at by the next write-back, whatever the step makes of it.
        writeList_.push_back(body);
    }
    queuedBodies_.clear();
    for (ColliderRecord* collider : queuedColliders_) collider->queued = collider->poseDirty = false;
    queuedColliders_.clear();
    retiredCompounds_.clear();
    retiredShapes_.clear();
    retiredMeshes_.clear();
    retiredVertices_.clear();
    retiredIndices_.clear();
}

void PhysicsScene::SyncForCast() {
    if (structureDirty_ || Transform::hierarchyVersion() != seenHierarchyVersion_ || !poseWatch_.empty() ||
        !queuedBodies_.empty() || !queuedColliders_.empty())
        Sync(lastDt_, false);
}

void PhysicsScene::QueueForces(BodyRecord& record) {
    if (!record.pending.any) forceBodies_.push_back(&record);
    record.pending.any = true;
}

void PhysicsScene::ApplyPendingForces(float dt) {
    std::sort(forceBodies_.begin(), forceBodies_.end(),
              [](const BodyRecord* a, const BodyRecord* b) { return a->order < b->order; });
    for (BodyRecord* record : forceBodies_) {
        PendingForces& p = record->pending;
        if (record->inWorld && !record->appliedKinematic) {
            btRigidBody& body = *record->body;
            body.applyCentralForce(p.force);
            body.applyCentralImpulse(p.impulse);
            body.setLinearVelocity(body.getLinearVelocity() +
                                   (p.acceleration * dt + p.velocityChange) * body.getLinearFactor());
            body.applyTorque(p.torque);
            body.applyTorqueImpulse(p.torqueImpulse);
            body.setAngularVelocity(body.getAngularVelocity() +
                                    (p.angularAcceleration * dt + p.angularVelocityChange) *
                                        body.getAngularFactor());
            body.activate(true);
        }
        p = PendingForces{};
    }
    forceBodies_.clear();
}

void PhysicsScene::LimitAngularSpeeds() {
    for (BodyRecord* record : limitedBodies_) {
        const float limit = record->component->maxAngularSpeed;
        if (!(limit < std::numeric_limits<float>::infinity()) || !record->inWorld || record->appliedKinematic)
            continue;
        btRigidBody& body = *record->body;
        const btScalar speed = body.getAngularVelocity().length();
        const float cap = std::max(limit, 0.0f);
        if (speed > cap) body.setAngularVelocity(body.getAngularVelocity() * (cap / speed));
    }
}

void SteppedWorld::synchronizeMotionStates() {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (!body->isActive()) continue;
        BodyRecord* record = PhysicsScene::BodyOf(body);
        if (record == nullptr) continue;
        (body->isKinematicObject() ? awakeKinematic : awakeDynamic).push_back(record);
    }
}

void PhysicsScene::WriteBack() {
    for (BodyRecord* record : movedKinematics_) {
        record->movedSinceStep = false;
        record->movedKinematic = false;
    }
    movedKinematics_.clear();
    stepQuiet_ = dynamics_.awakeDynamic.empty() && awakeLastStep_.empty() &&
                 dynamics_.awakeKinematic.empty() && awakeColliderObjects_ == 0;
    awakeKinematics_.swap(dynamics_.awakeKinematic);
    dynamics_.awakeKinematic.clear();
    // What the step moved, what the last step left awake (it may have fallen asleep since), and
    // what the sync touched: every other body is as it was after its last write-back.
    std::vector<BodyRecord*>& list = writeList_;
    list.insert(list.end(), dynamics_.awakeDynamic.begin(), dynamics_.awakeDynamic.end());
    list.insert(list.end(), awakeLastStep_.begin(), awakeLastStep_.end());
    awakeLastStep_.swap(dynamics_.awakeDynamic);
    dynamics_.awakeDynamic.clear();
    std::size_t kept = 0;
    for (BodyRecord* record : list) {
        if (record->visitStep == stepCount_) continue;
        record->visitStep = stepCount_;
        list[kept++] = record;
    }
    list.resize(kept);
    // Parents before children: a child's world pose depends on its parent's new pose.
    std::sort(list.begin(), list.end(),
              [](const BodyRecord* a, const BodyRecord* b) { return a->order < b->order; });
    kept = 0;
    for (BodyRecord* record : list) {
        if (!record->inWorld || record->appliedKinematic) continue;
        btRigidBody& body = *record->body;
        RigidBody& rb = *record->component;
        const btTransform& now = body.getWorldTransform();
        record->previousStepPose = record->hasStepPoses && body.isActive() ? record->lastStepPose : now;
        record->lastStepPose = now;
        record->hasStepPoses = true;
        if (body.isActive()) {
            const btTransform& pose = body.getWorldTransform();
            Transform& t = rb.transform();
            t.SetPosition(ToGlm(pose * -record->centerOfMass));
            t.SetRotation(ToGlm(pose.getRotation()));
            record->writtenStep = stepCount_;
            list[kept++] = record;
        }
        rb.velocity = record->pulledVelocity = ToGlm(body.getLinearVelocity());
        rb.angularVelocity = record->pulledAngularVelocity = ToGlm(body.getAngularVelocity());
        if (record->scanIndex < bodyScan_.size()) {
            BodySettings& seen = bodyScan_[record->scanIndex].seen;
            seen.velocity = rb.velocity;
            seen.angularVelocity = rb.angularVelocity;
        }
    }
    // After every write: a child's world matrix depends on its parent's new pose. The writes
    // list these transforms (and what hangs below them) for the next sync, which finds the
    // bodies' own poses matched and moves what rides on them.
    for (std::size_t i = 0; i < kept; ++i) list[i]->syncedPose.Update(list[i]->component->transform());
    list.clear();
    // What the writes listed: a written body and its solid colliders match physics already;
    // what rides on it (a body below it, a trigger, a collider of another body) waits for the
    // next sync.
    if (kept == 0) return;
    poseWatch_.Take(movedTags_);
    for (void* tag : movedTags_) {
        const auto* entry = static_cast<const WatchEntry*>(tag);
        if (entry->body != nullptr && entry->body->writtenStep != stepCount_) MarkPose(*entry->body);
        for (ColliderRecord* c : entry->colliders) {
            const bool ridesAlong = c->owner != nullptr && !c->trigger && c->owner->writtenStep == stepCount_;
            if (!ridesAlong) MarkPose(*c);
        }
    }
}

void PhysicsScene::DropFromLists(BodyRecord& record) {
    auto drop = [&record](std::vector<BodyRecord*>& list) {
        list.erase(std::remove(list.begin(), list.end(), &record), list.end());
    };
    drop(queuedBodies_);
    drop(movedKinematics_);
    drop(awakeKinematics_);
    drop(awakeLastStep_);
    drop(forceBodies_);
    drop(limitedBodies_);
    drop(writeList_);
    drop(dynamics_.awakeDynamic);
    drop(dynamics_.awakeKinematic);
}

void PhysicsScene::Watch(Transform& t, BodyRecord* body, ColliderRecord* collider) {
    std::unique_ptr<WatchEntry>& entry = watchEntries_[&t];
    if (!entry) entry = std::make_unique<WatchEntry>();
    if (body != nullptr) entry->body = body;
    if (collider != nullptr) entry->colliders.push_back(collider);
    poseWatch_.Watch(t, entry.get());
}

void PhysicsScene::Unwatch(Transform& t, BodyRecord* body, ColliderRecord* collider) {
    auto it = watchEntries_.find(&t);
    if (it == watchEntries_.end()) return;
    WatchEntry& entry = *it->second;
    if (body != nullptr && entry.body == body) entry.body = nullptr;
    if (collider != nullptr)
        entry.colliders.erase(std::remove(entry.colliders.begin(), entry.colliders.end(), collider),
                              entry.colliders.end());
    if (entry.body == nullptr && entry.colliders.empty()) {
        poseWatch_.Unwatch(t);
        watchEntries_.erase(it);
    }
}

}  // namespace eng::physics_detail
