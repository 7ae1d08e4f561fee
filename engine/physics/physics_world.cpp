#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/content/layers.h"
#include "engine/physics/physics_scene.h"
#include "engine/scene/scene_object.h"

namespace eng {
namespace physics_detail {
namespace {

// The collider id of the shape that made a contact: the first shape up the wrapper chain that
// carries one (a compound's child, a mesh above its triangle, or the object's own shape).
int ColliderIdOf(const btCollisionObjectWrapper* wrapper) {
    for (const btCollisionObjectWrapper* w = wrapper; w != nullptr; w = w->m_parent) {
        const int id = w->getCollisionShape()->getUserIndex();
        if (id > 0) return id;
    }
    return 0;
}

// The collider whose shape made a contact (each shape points at its collider's record).
const ColliderRecord* ColliderRecordOf(const btCollisionObjectWrapper* wrapper) {
    for (const btCollisionObjectWrapper* w = wrapper; w != nullptr; w = w->m_parent) {
        if (w->getCollisionShape()->getUserIndex() > 0)
            return static_cast<const ColliderRecord*>(w->getCollisionShape()->getUserPointer());
    }
    return nullptr;
}

// Called by the library for every contact point it adds or refreshes: stamps the point with the
// ids of the two colliders, so that compound bodies can tell which of their colliders touched,
// and gives it the two colliders' material.
bool StampColliderIds(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                      const btCollisionObjectWrapper* wrap1, int, int) {
    point.m_index0 = ColliderIdOf(wrap0);
    point.m_index1 = ColliderIdOf(wrap1);
    const ColliderRecord* c0 = ColliderRecordOf(wrap0);
    const ColliderRecord* c1 = ColliderRecordOf(wrap1);
    if (c0 != nullptr && c1 != nullptr && c0->component != nullptr && c1->component != nullptr) {
        const Collider& a = *c0->component;
        const Collider& b = *c1->component;
        point.m_combinedFriction = std::clamp(a.friction * b.friction, 0.0f, 10.0f);
        point.m_combinedRestitution = std::clamp(std::max(a.bounciness, b.bounciness), 0.0f, 1.0f);
    }
    return false;
}

struct Classified {
    const BodyRecord* body = nullptr;  // the body it belongs to (or is)
    bool trigger = false;
    bool dynamic = false;
    int layer = 0;
};

Classified Classify(const btCollisionObject* object) {
    Classified c;
    if (const BodyRecord* body = PhysicsScene::BodyOf(object)) {
        c.body = body;
        c.dynamic = body->dynamic();
        c.layer = body->component->object().layer();
    } else if (const ColliderRecord* collider = PhysicsScene::ColliderOf(object)) {
        c.body = collider->owner;
        c.trigger = collider->trigger;
        c.layer = collider->layer();
    }
    return c;
}

}  // namespace

// Which pairs the library considers at all (see physics_world.h for the rules).
class OverlapFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const auto* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        // Objects that are not ours (none today) keep the library's own rule.
        if (o0->getUserIndex() <= 0 || o1->getUserIndex() <= 0) {
            return (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) != 0 &&
                   (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) != 0;
        }
        const Classified c0 = Classify(o0);
        const Classified c1 = Classify(o1);
        if (c0.body != nullptr && c0.body == c1.body) return false;
        if (!Layers::Collide(c0.layer, c1.layer)) return false;
        if (c0.trigger || c1.trigger) return c0.body != nullptr || c1.body != nullptr;
        return c0.dynamic || c1.dynamic;
    }
};

PhysicsScene::PhysicsScene(World& w)
    : dispatcher_(&configuration_),
      dynamics_(&dispatcher_, &broadphase_, &solver_, &configuration_),
      filter_(std::make_unique<OverlapFilter>()),
      world_(w) {
    gContactAddedCallback = &StampColliderIds;
    dynamics_.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    dynamics_.getPairCache()->setOverlapFilterCallback(filter_.get());
    // Static objects are moved by us only, and we update their bounds when we do.
    dynamics_.setForceUpdateAllAabbs(false);
}

PhysicsScene::~PhysicsScene() {
    for (auto& joint : joints_) {
        if (joint->constraint && joint->built) dynamics_.removeConstraint(joint->constraint.get());
        if (joint->component != nullptr) joint->component->record_ = nullptr;
    }
    for (auto& body : bodies_) {
        if (body->inWorld) dynamics_.removeRigidBody(body->body.get());
        if (body->component != nullptr) body->component->record_ = nullptr;
    }
    for (auto& collider : colliders_) {
        if (collider->objectInWorld) dynamics_.removeCollisionObject(collider->object.get());
        if (collider->component != nullptr) collider->component->record_ = nullptr;
    }
    dynamics_.getPairCache()->setOverlapFilterCallback(nullptr);
}

BodyRecord* PhysicsScene::BodyOf(const btCollisionObject* object) {
    return object->getUserIndex() == kBodyObject ? static_cast<BodyRecord*>(object->getUserPointer())
                                                 : nullptr;
}

ColliderRecord* PhysicsScene::ColliderOf(const btCollisionObject* object) {
    return object->getUserIndex() == kColliderObject ? static_cast<ColliderRecord*>(object->getUserPointer())
                                                     : nullptr;
}

ColliderRecord* PhysicsScene::FindCollider(ColliderId id) const {
    auto it = colliderById_.find(id);
    return it == colliderById_.end() ? nullptr : it->second;
}

int ColliderRecord::layer() const { return component->object().layer(); }

BodyRecord& PhysicsScene::AddBody(RigidBody& component) {
    auto record = std::make_unique<BodyRecord>();
    record->component = &component;
    record->ref = Ref<RigidBody>(component);
    record->id = nextBodyId_++;
    BodyRecord& added = *record;
    bodies_.push_back(std::move(record));
    Watch(component.transform(), &added, nullptr);
    structureDirty_ = true;
    ++bodySetVersion_;
    return added;
}

void PhysicsScene::RemoveBody(BodyRecord& record) {
    // Joints on either side lose their constraint first: the library must not see a body go
    // while a constraint still points at it.
    for (auto& joint : joints_) {
        if (joint->bodyA == &record || joint->bodyB == &record) {
            if (joint->constraint && joint->built) dynamics_.removeConstraint(joint->constraint.get());
            joint->constraint.reset();
            joint->built = false;
            joint->bodyA = nullptr;
            joint->bodyB = nullptr;
        }
    }
    if (record.inWorld) {
        // What rested on it falls once it is gone.
        WakeTouching(*record.body);
        dynamics_.removeRigidBody(record.body.get());
    }
    record.inWorld = false;
    for (ColliderRecord* collider : record.colliders) {
        collider->owner = nullptr;
        collider->childIndex = -1;
    }
    // Triggers that hung on this body become static (or join another body) at the next sync.
    for (auto& collider : colliders_) {
        if (collider->owner == &record) collider->owner = nullptr;
    }
    DropFromLists(record);
    Unwatch(record.component->transform(), &record, nullptr);
    if (record.scanIndex < bodyScan_.size()) {
        bodyScan_.erase(bodyScan_.begin() + record.scanIndex);
        for (std::size_t i = record.scanIndex; i < bodyScan_.size(); ++i)
            bodyScan_[i].record->scanIndex = static_cast<std::uint32_t>(i);
    }
    record.component->record_ = nullptr;
    bodiesByDepth_.erase(std::remove(bodiesByDepth_.begin(), bodiesByDepth_.end(), &record),
                         bodiesByDepth_.end());
    bodies_.erase(
        std::find_if(bodies_.begin(), bodies_.end(),
                     [&record](const std::unique_ptr<BodyRecord>& b) { return b.get() == &record; }));
    structureDirty_ = true;
    ++bodySetVersion_;
}

ColliderRecord& PhysicsScene::AddCollider(Collider& component) {
    auto record = std::make_unique<ColliderRecord>();
    record->component = &component;
    record->ref = Ref<Collider>(component);
    record->id = nextColliderId_++;
    ColliderRecord& added = *record;
    colliderById_[added.id] = &added;
    colliders_.push_back(std::move(record));
    Watch(component.transform(), nullptr, &added);
    structureDirty_ = true;
    return added;
}

void PhysicsScene::RemoveCollider(ColliderRecord& record) {
    RemoveColliderObject(record);
    if (BodyRecord* owner = record.owner) {
        owner->colliders.erase(std::remove(owner->colliders.begin(), owner->colliders.end(), &record),
                               owner->colliders.end());
        record.owner = nullptr;
        // The body's shape still holds this collider's shape: rebuild it now, before the shape
        // goes with the record.
        RebuildBodyShape(*owner);
    }
    ForgetPairsOf(record.id);
    colliderById_.erase(record.id);
    queuedColliders_.erase(std::remove(queuedColliders_.begin(), queuedColliders_.end(), &record),
                           queuedColliders_.end());
    Unwatch(record.component->transform(), nullptr, &record);
    if (record.scanIndex < colliderScan_.size()) {
        colliderScan_.erase(colliderScan_.begin() + record.scanIndex);
        for (std::size_t i = record.scanIndex; i < colliderScan_.size(); ++i)
            colliderScan_[i].record->scanIndex = static_cast<std::uint32_t>(i);
    }
    record.component->record_ = nullptr;
    colliders_.erase(
        std::find_if(colliders_.begin(), colliders_.end(),
                     [&record](const std::unique_ptr<ColliderRecord>& c) { return c.get() == &record; }));
    structureDirty_ = true;
}

JointRecord& PhysicsScene::AddJoint(Joint& component, bool isHinge) {
    auto record = std::make_unique<JointRecord>();
    record->component = &component;
    record->ref = Ref<Joint>(component);
    record->id = nextJointId_++;
    record->isHinge = isHinge;
    JointRecord& added = *record;
    joints_.push_back(std::move(record));
    return added;
}

void PhysicsScene::RemoveJoint(JointRecord& record) {
    if (record.constraint && record.built) dynamics_.removeConstraint(record.constraint.get());
    record.component->record_ = nullptr;
    joints_.erase(
        std::find_if(joints_.begin(), joints_.end(),
                     [&record](const std::unique_ptr<JointRecord>& j) { return j.get() == &record; }));
}

void PhysicsScene::Step(float dt) {
    if (!(dt > 0.0f)) return;
    ++stepCount_;
    Sync(dt, true);
    ApplyPendingForces(dt);
    SyncJoints(dt);
    ApplyJointForces(dt);
    LimitAngularSpeeds();
    // One library step of exactly dt: the fixed step is ours, not the library's.
    dynamics_.stepSimulation(dt, 0, dt);
    LimitAngularSpeeds();
    WriteBack();
    CheckBrokenJoints(dt);
    DispatchMessages();
}

glm::vec3 PhysicsScene::gravity() const { return ToGlm(dynamics_.getGravity()); }

void PhysicsScene::SetGravity(const glm::vec3& gravity) {
    dynamics_.setGravity(ToBt(gravity));
    // Bodies that ignore gravity keep their zero: the world only resets the others.
    for (auto& body : bodies_) {
        if (body->body && !body->appliedGravity) body->body->setGravity(btVector3(0, 0, 0));
    }
}

}  // namespace physics_detail

PhysicsWorld::PhysicsWorld(World& world)
    : world_(world), scene_(std::make_unique<physics_detail::PhysicsScene>(world)) {
    world_.AddFixedStepHook([this](float dt) { Step(dt); });
}

PhysicsWorld::~PhysicsWorld() = default;

glm::vec3 PhysicsWorld::gravity() const { return scene_->gravity(); }
void PhysicsWorld::SetGravity(const glm::vec3& gravity) { scene_->SetGravity(gravity); }
void PhysicsWorld::SyncTransforms() { scene_->SyncNow(); }
void PhysicsWorld::Step(float dt) { scene_->Step(dt); }

void PhysicsWorld::VisitBodies(void (*visit)(const RigidBody&, void*), void* context) const {
    scene_->ForEachBody([&](const RigidBody& body) { visit(body, context); });
}

int PhysicsWorld::bodyCount() const { return scene_->bodyCount(); }
int PhysicsWorld::colliderCount() const { return scene_->colliderCount(); }
int PhysicsWorld::jointCount() const { return scene_->jointCount(); }

void PhysicsWorld::Add(RigidBody& body) { body.record_ = &scene_->AddBody(body); }
void PhysicsWorld::Remove(RigidBody& body) {
    if (body.record_ != nullptr) scene_->RemoveBody(*body.record_);
}
void PhysicsWorld::Add(Collider& collider) { collider.record_ = &scene_->AddCollider(collider); }
void PhysicsWorld::Remove(Collider& collider) {
    if (collider.record_ != nullptr) scene_->RemoveCollider(*collider.record_);
}
void PhysicsWorld::Add(Joint& joint) {
    joint.record_ = &scene_->AddJoint(joint, dynamic_cast<HingeJoint*>(&joint) != nullptr);
}
void PhysicsWorld::Remove(Joint& joint) {
    if (joint.record_ != nullptr) scene_->RemoveJoint(*joint.record_);
}

}  // namespace eng
