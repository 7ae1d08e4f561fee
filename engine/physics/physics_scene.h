#pragma once
// Private to engine/physics/*.cpp: the physics back end of one World. It owns the library's
// world and every record (physics_records.h), catches up with the scene before a step or a
// cast, steps, writes poses back and delivers the step's messages. PhysicsWorld is its face
// to the rest of the engine.
#include "engine/physics/contact.h"
#include "engine/physics/physics_records.h"

namespace eng::physics_detail {

class OverlapFilter;
class PhysicsScene;

// The library's dispatcher, counting the contact manifolds that come and go: while none does and
// nothing is awake, the pairs of one step are the pairs of the last.
class CountingDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override {
        ++changes;
        return btCollisionDispatcher::getNewManifold(b0, b1);
    }
    void releaseManifold(btPersistentManifold* manifold) override {
        ++changes;
        btCollisionDispatcher::releaseManifold(manifold);
    }
    void clearManifold(btPersistentManifold* manifold) override {
        ++changes;
        btCollisionDispatcher::clearManifold(manifold);
    }
    std::uint64_t changes = 0;
};

// The library's world, telling us which bodies a step left awake: it already walks its moving
// bodies once at the end of a step, so that is where we take them (dynamic and kinematic apart).
class SteppedWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void synchronizeMotionStates() override;
    std::vector<BodyRecord*> awakeDynamic;
    std::vector<BodyRecord*> awakeKinematic;
};

class PhysicsScene {
public:
    explicit PhysicsScene(World& world);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // Registration.
    BodyRecord& AddBody(RigidBody& body);
    void RemoveBody(BodyRecord& record);
    ColliderRecord& AddCollider(Collider& collider);
    void RemoveCollider(ColliderRecord& record);
    JointRecord& AddJoint(Joint& joint, bool isHinge);
    void RemoveJoint(JointRecord& record);

    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& gravity);

    // Catches up with the scene's transforms and settings now (physics_sync.cpp).
    void SyncNow() { Sync(lastDt_, true); }
    // Before a cast: catches up only when a transform or the set of colliders has changed since
    // the last sync (settings changed since are seen at the next step).
    void SyncForCast();
    // One fixed step of `dt` seconds with its messages.
    void Step(float dt);

    // Casts (physics_queries.cpp): `castShape` null for a ray.
    // The hits go into `hits` (cleared first), nearest first.
    void Cast(const btConvexShape* castShape, const btTransform& from, const btTransform& to, float length,
              int layerMask, bool hitTriggers, bool nearestOnly, std::vector<RayHit>& hits);
    // The texture coordinate at a hit point (collider_shapes.cpp).
    glm::vec2 TextureCoordAt(const ColliderRecord& record, const btTransform& shapeWorld,
                             const glm::vec3& point, const glm::vec3& normal, int triangleIndex) const;
    // A hinge's angle in radians, relative to its pose when built (joints.cpp).
    float HingeAngle(const JointRecord& record) const;

    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    template <typename Visit>
    void ForEachBody(Visit&& visit) const {
        for (const auto& body : bodies_) {
            if (body && body->component != nullptr) visit(*body->component);
        }
    }
    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    int jointCount() const { return static_cast<int>(joints_.size()); }

    // What a library object stands for: a body, a collider's own object, or neither.
    static BodyRecord* BodyOf(const btCollisionObject* object);
    static ColliderRecord* ColliderOf(const btCollisionObject* object);

    // A body with forces to apply in the next step (RigidBody::AddForce and the like).
    void QueueForces(BodyRecord& record);

private:
    // Catching up with the scene (physics_sync.cpp). `settings`: every body's and collider's
    // settings are compared (before a step); else only those whose transforms were written.
    void Sync(float dt, bool settings);
    void TakeMovedPoses(bool everything);
    void MarkPose(BodyRecord& record);
    void MarkPose(ColliderRecord& record);
    void Queue(BodyRecord& record);
    void Queue(ColliderRecord& record);
    void SyncBody(BodyRecord& record, float dt);
    void RebuildScans();
    void Watch(Transform& t, BodyRecord* body, ColliderRecord* collider);
    void Unwatch(Transform& t, BodyRecord* body, ColliderRecord* collider);
    void DropFromLists(BodyRecord& record);
    void ApplyPendingForces(float dt);
    void WriteBack();
    void LimitAngularSpeeds();  // RigidBody::maxAngularSpeed
    void RebuildStructure();
    void RebuildBodyShape(BodyRecord& record);
    void CreateBody(BodyRecord& record);
    void ApplySettings(BodyRecord& record, float dt);
    void SyncBodyPose(BodyRecord& record);
    void SyncColliderShape(ColliderRecord& record);
    bool ResizeInPlace(ColliderRecord& record, const glm::vec3& scale);
    void SyncColliderObject(ColliderRecord& record);
    void AddColliderObject(ColliderRecord& record);
    void RemoveColliderObject(ColliderRecord& record);
    void ReAddBody(BodyRecord& record);
    void UpdateMass(BodyRecord& record);
    BodyRecord* FindOwner(const Collider& collider) const;
    // Wakes the bodies touching `object` (it goes, or changes shape).
    void WakeTouching(const btCollisionObject& object);
    // Drops the contact points of `object`'s pairs (its shape changed in place: points kept in
    // its old bounds would hold up what no longer touches it).
    void ForgetContacts(const btCollisionObject& object);
    // The world pose of a collider's shape (object pose, centre and all).
    btTransform ShapeWorldTransform(const ColliderRecord& record) const;

    // Shapes (collider_shapes.cpp).
    void BuildShape(ColliderRecord& record, const ShapeDesc& desc, const glm::vec3& scale, bool forDynamic);
    // Gives a built box, sphere or capsule the sizes BuildShape would give it at `scale`, in place
    // (the same numbers, without a new shape); false for the kinds it cannot resize.
    bool ResizeShape(ColliderRecord& record, const glm::vec3& scale);

    // Joints (joints.cpp).
    void SyncJoints(float dt);
    void ApplyJointForces(float dt);
    void CheckBrokenJoints(float dt);

    // Messages (contact_dispatch.cpp).
    void CollectPairs(StepPairs& found);
    void DispatchMessages();
    void ForgetPairsOf(ColliderId id);
    bool Listens(ColliderRecord& record);
    template <typename Call>
    void DeliverTo(SceneObject& object, Call&& call);
    template <typename Call>
    void DeliverToSide(ColliderRecord& side, Call&& call);
    ColliderRecord* FindCollider(ColliderId id) const;

    // Library world pieces, in construction order.
    btDefaultCollisionConfiguration configuration_;
    CountingDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    SteppedWorld dynamics_;
    std::unique_ptr<OverlapFilter> filter_;

    World& world_;                                            // the scene's world; outlives this
    std::vector<std::unique_ptr<BodyRecord>> bodies_;         // by id
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;  // by id
    std::vector<std::unique_ptr<JointRecord>> joints_;        // by id
    std::unordered_map<ColliderId, ColliderRecord*> colliderById_;
    std::vector<BodyRecord*> bodiesByDepth_;  // write-back order
    ColliderId nextColliderId_ = 1;
    std::uint32_t nextBodyId_ = 1;
    std::uint64_t bodySetVersion_ = 0;  // counts bodies added and removed
    std::uint32_t nextJointId_ = 1;
    bool structureDirty_ = true;
    std::uint64_t seenHierarchyVersion_ = ~std::uint64_t{0};
    float lastDt_ = 0.02f;

    // What a step touches: only what moved, was written to, or is awake.
    PoseWatch poseWatch_;  // the transforms of every body and collider
    std::unordered_map<const Transform*, std::unique_ptr<WatchEntry>> watchEntries_;
    std::vector<void*> movedTags_;                  // reused
    std::vector<BodyRecord*> queuedBodies_;         // this sync's, by BodyRecord::queued
    std::vector<ColliderRecord*> queuedColliders_;  // this sync's, by ColliderRecord::queued
    std::vector<BodyRecord*> movedKinematics_;      // moved since the last step (movedSinceStep)
    std::vector<BodyRecord*> awakeKinematics_;      // left awake by the last step: still, they sleep
    std::vector<BodyRecord*> awakeLastStep_;        // dynamic bodies the last step left awake
    std::vector<BodyRecord*> forceBodies_;          // with pending forces
    std::vector<BodyRecord*> limitedBodies_;        // with a finite maxAngularSpeed
    std::vector<BodyRecord*> writeList_;            // WriteBack's, reused
    std::vector<BodyScan> bodyScan_;                // every body, in write-back order
    std::vector<ColliderScan> colliderScan_;        // every collider, by id
    float scanDt_ = -1.0f;                          // the step the bodies' settings were applied for
    int awakeColliderObjects_ = 0;                  // triggers and moved static colliders in the world
    std::uint64_t seenManifoldChanges_ = ~std::uint64_t{0};
    bool stepQuiet_ = false;       // nothing was awake before or after this step
    bool lastPairsQuiet_ = false;  // the last step's pairs were found with nothing awake
    std::uint64_t stepCount_ = 0;

    // Pairs of the previous step, sorted.
    std::vector<PairKey> touching_;
    std::vector<PairKey> overlapping_;
    StepPairs found_;                        // this step's, reused
    std::vector<PairEvent> events_;          // this step's messages, reused
    Contact contact_;                        // the message being delivered, reused
    std::vector<Ref<Component>> listeners_;  // the components hearing it, reused
    bool delivering_ = false;                // listeners_ is in use

    // Shapes replaced during a sync, kept until the bodies that used them have been rebuilt.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes_;
    std::vector<std::unique_ptr<btCollisionShape>> retiredCompounds_;
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>> retiredMeshes_;
    std::vector<std::vector<btVector3>> retiredVertices_;
    std::vector<std::vector<int>> retiredIndices_;
};

}  // namespace eng::physics_detail
