#pragma once
// Private to engine/physics/*.cpp: the physics back end of one World. It owns the library's
// world and every record (physics_records.h), catches up with the scene before a step or a
// cast, steps, writes poses back and delivers the step's messages. PhysicsWorld is its face
// to the rest of the engine.
#include "engine/physics/contact.h"
#include "engine/physics/physics_records.h"

namespace eng::physics_detail {

class OverlapFilter;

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
    void SyncNow() { Sync(lastDt_); }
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
    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    int jointCount() const { return static_cast<int>(joints_.size()); }

    // What a library object stands for: a body, a collider's own object, or neither.
    static BodyRecord* BodyOf(const btCollisionObject* object);
    static ColliderRecord* ColliderOf(const btCollisionObject* object);

private:
    // Catching up with the scene (physics_sync.cpp).
    void Sync(float dt);
    void ApplyPendingForces(float dt);
    void WriteBack();
    void LimitAngularSpeeds();  // RigidBody::maxAngularSpeed
    void RebuildStructure();
    void RebuildBodyShape(BodyRecord& record);
    void CreateBody(BodyRecord& record);
    void ApplySettings(BodyRecord& record, float dt);
    void SyncBodyPose(BodyRecord& record);
    void SyncColliderShape(ColliderRecord& record);
    void SyncColliderObject(ColliderRecord& record);
    void AddColliderObject(ColliderRecord& record);
    void RemoveColliderObject(ColliderRecord& record);
    void ReAddBody(BodyRecord& record);
    void UpdateMass(BodyRecord& record);
    BodyRecord* FindOwner(const Collider& collider) const;
    // Wakes the bodies touching `object` (it goes, or changes shape).
    void WakeTouching(const btCollisionObject& object);
    // The world pose of a collider's shape (object pose, centre and all).
    btTransform ShapeWorldTransform(const ColliderRecord& record) const;

    // Shapes (collider_shapes.cpp).
    void BuildShape(ColliderRecord& record, const ShapeDesc& desc, const glm::vec3& scale, bool forDynamic);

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
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld dynamics_;
    std::unique_ptr<OverlapFilter> filter_;

    World& world_;                                            // the scene's world; outlives this
    std::vector<std::unique_ptr<BodyRecord>> bodies_;         // by id
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;  // by id
    std::vector<std::unique_ptr<JointRecord>> joints_;        // by id
    std::unordered_map<ColliderId, ColliderRecord*> colliderById_;
    std::vector<BodyRecord*> bodiesByDepth_;  // write-back order
    ColliderId nextColliderId_ = 1;
    std::uint32_t nextBodyId_ = 1;
    std::uint32_t nextJointId_ = 1;
    bool structureDirty_ = true;
    std::uint64_t seenHierarchyVersion_ = ~std::uint64_t{0};
    // Transform::poseVersion() when physics last matched every pose; equal now: nothing moved.
    std::uint64_t seenPoseVersion_ = ~std::uint64_t{0};
    bool posesUnchanged_ = false;  // during a sync
    bool nestedBodies_ = false;
    int limitedBodies_ = 0;  // bodies with a finite maxAngularSpeed, as of the last sync    // a body below
                             // another: its pose moves with the other's
    float lastDt_ = 0.02f;
    std::uint64_t stepCount_ = 0;

    // Pairs of the previous step, sorted.
    std::vector<PairKey> touching_;
    std::vector<PairKey> overlapping_;
    StepPairs found_;                          // this step's, reused
    std::vector<PairEvent> events_;            // this step's messages, reused
    Contact contact_;                          // the message being delivered, reused
    std::vector<Ref<Component>> listeners_;    // the components hearing it, reused
    bool delivering_ = false;                  // listeners_ is in use
    std::vector<BodyRecord*> scratchWritten_;  // WriteBack's, reused

    // Shapes replaced during a sync, kept until the bodies that used them have been rebuilt.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes_;
    std::vector<std::unique_ptr<btCollisionShape>> retiredCompounds_;
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>> retiredMeshes_;
    std::vector<std::vector<btVector3>> retiredVertices_;
    std::vector<std::vector<int>> retiredIndices_;
};

}  // namespace eng::physics_detail
