#pragma once
// Private to engine/physics/*.cpp: the records that tie our components to the library's
// objects. Nothing outside this folder includes this header.
//
// Ownership: the PhysicsScene (physics_scene.h) owns every record; a record owns its library objects (shapes,
// bodies, collision objects, constraints). Components point at their record while they are enabled
// (RigidBody::record_, ...); records point back at their component, which unregisters (and so
// destroys the record) before it goes. Collider ids, given in registration order, identify
// colliders inside the library's contact points and make every ordering deterministic.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/ray_hit.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/transform.h"

namespace eng {
class World;
}

namespace eng::physics_detail {

using ColliderId = std::uint32_t;

// Rounding of box edges (inside the box). Small, so that casts meet edges where they are.
constexpr float kBoxMargin = 0.01f;

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(const glm::vec3& p, const glm::quat& r) { return btTransform(ToBt(r), ToBt(p)); }

// Position, rotation and scale taken apart from a world matrix (no shear assumed).
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};
Pose Decompose(const glm::mat4& m);

// A transform's pose as physics last took it, to notice a move. A root is compared by its local
// values (cheap); a child by its world matrix, which its ancestors also move.
struct SyncedPose {
    bool root = false;
    glm::vec3 position{0.0f};
    glm::quat rotation{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{0.0f};
    glm::mat4 world{0.0f};

    // Takes the transform's pose; false when it is the one taken before.
    bool Update(const Transform& t) {
        if (t.parent() == nullptr) {
            if (root && position == t.positionInParent() && rotation == t.localRotation() &&
                scale == t.localScale())
                return false;
            root = true;
            position = t.positionInParent();
            rotation = t.localRotation();
            scale = t.localScale();
            return true;
        }
        const glm::mat4 m = t.localToWorld();
        if (!root && m == world) return false;
        root = false;
        world = m;
        return true;
    }
};

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

// What a collider's shape depends on; two equal descriptions give the same shape.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};  // box size; sphere radius in x; capsule radius, height, direction
    bool trigger = false;
    const MeshCollider* mesh = nullptr;
    int meshVersion = 0;
    std::size_t meshVertexCount = 0;
    std::size_t meshIndexCount = 0;
    bool convex = false;
    bool operator==(const ShapeDesc& o) const {
        return kind == o.kind && center == o.center && size == o.size && trigger == o.trigger &&
               mesh == o.mesh && meshVersion == o.meshVersion && meshVertexCount == o.meshVertexCount &&
               meshIndexCount == o.meshIndexCount && convex == o.convex;
    }
    bool operator!=(const ShapeDesc& o) const { return !(*this == o); }
};

// A body's settings as last applied, kept beside its component in one dense list so that the
// check before each step (did the game write any of them?) reads little memory.
struct BodySettings {
    float mass = 0.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    float maxAngularSpeed = 0.0f;
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
    glm::vec3 centerOfMass{0.0f};
    BodyLocks locks = BodyLocks::None;
    bool affectedByGravity = false;
    bool kinematic = false;
    bool continuousCollision = false;
    bool automaticCenterOfMass = false;
    bool known = false;  // false: never taken, differs from everything

    static BodySettings Of(const RigidBody& rb) {
        BodySettings s;
        s.mass = rb.mass;
        s.drag = rb.drag;
        s.angularDrag = rb.angularDrag;
        s.maxAngularSpeed = rb.maxAngularSpeed;
        s.velocity = rb.velocity;
        s.angularVelocity = rb.angularVelocity;
        s.centerOfMass = rb.centerOfMass;
        s.locks = rb.locks;
        s.affectedByGravity = rb.affectedByGravity;
        s.kinematic = rb.kinematic;
        s.continuousCollision = rb.continuousCollision;
        s.automaticCenterOfMass = rb.automaticCenterOfMass;
        s.known = true;
        return s;
    }
    bool SameAs(const RigidBody& rb) const {
        return known && mass == rb.mass && velocity == rb.velocity && angularVelocity == rb.angularVelocity &&
               kinematic == rb.kinematic && affectedByGravity == rb.affectedByGravity && drag == rb.drag &&
               angularDrag == rb.angularDrag && locks == rb.locks && maxAngularSpeed == rb.maxAngularSpeed &&
               continuousCollision == rb.continuousCollision &&
               automaticCenterOfMass == rb.automaticCenterOfMass && centerOfMass == rb.centerOfMass;
    }
};

struct BodyScan {
    RigidBody* component = nullptr;
    BodyRecord* record = nullptr;
    BodySettings seen;
};

// A collider's shape settings as last built, beside its component (see BodySettings).
struct ColliderScan {
    Collider* component = nullptr;
    ColliderRecord* record = nullptr;
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};
    bool trigger = false;
    bool known = false;  // false: never taken (or a mesh, which is looked at every time)
};

// Whether a collider still has the shape its scan took, read straight from its fields
// (collider.cpp, beside each kind's description).
bool SameShape(const Collider& collider, const ColliderScan& scan);

// The records on one watched transform (the tag of its PoseWatch entry).
struct WatchEntry {
    BodyRecord* body = nullptr;
    std::vector<ColliderRecord*> colliders;
};

// Tags of btCollisionObject::getUserIndex(): what getUserPointer() points at.
enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2 };

struct BodyRecord;

struct ColliderRecord {
    Collider* component = nullptr;  // registered component; unregisters before it goes
    Ref<Collider> ref;
    ColliderId id = 0;
    BodyRecord* owner = nullptr;  // the body it belongs to; null when static
    bool trigger = false;         // as of the last structure rebuild

    ShapeDesc desc;                // as built
    glm::vec3 builtScale{1.0f};    // world scale the shape was built for
    bool builtForDynamic = false;  // meshes: hull (dynamic body) or triangles
    bool shapeBuilt = false;
    std::unique_ptr<btCollisionShape> shape;
    // Triangle data that a triangle-mesh shape reads (it keeps pointers into these).
    std::vector<btVector3> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    bool reportedBadMesh = false;

    // Static colliders and triggers have their own collision object; body colliders are part of
    // the body's shape instead.
    std::unique_ptr<btCollisionObject> object;
    bool objectInWorld = false;
    std::uint32_t objectOwnerId = 0;  // a trigger's body as of the last add (pair filtering)
    bool objectMoved = false;         // a static collider that has moved stays awake
    SyncedPose syncedPose;            // the object's pose when it was last applied

    // Whether a component of its objects hears physics messages, as of step `listenStep`.
    std::uint64_t listenStep = 0;
    bool listens = false;

    // As a child of its body's compound: pose relative to the body's frame.
    glm::mat4 syncedRelative{0.0f};
    int childIndex = -1;

    // This sync's work: its transform (or an ancestor) was written; it is in the sync's list.
    bool poseDirty = false;
    bool queued = false;
    bool countedAwake = false;                    // its own object is one of the awake collider objects
    std::uint32_t scanIndex = ~std::uint32_t{0};  // in PhysicsScene::colliderScan_

    int layer() const;
};

struct PendingForces {
    btVector3 force{0, 0, 0};           // newtons (Force, and Acceleration × mass)
    btVector3 acceleration{0, 0, 0};    // applied as dv = a dt
    btVector3 impulse{0, 0, 0};         // newton seconds
    btVector3 velocityChange{0, 0, 0};  // metres per second
    btVector3 torque{0, 0, 0};
    btVector3 angularAcceleration{0, 0, 0};
    btVector3 torqueImpulse{0, 0, 0};
    btVector3 angularVelocityChange{0, 0, 0};
    bool any = false;
};

struct BodyRecord {
    RigidBody* component = nullptr;
    Ref<RigidBody> ref;
    std::uint32_t id = 0;
    int depth = 0;  // in the transform hierarchy: parents write their poses first

    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;  // when the body's colliders need one (else the
                                                // one collider's shape is the body's shape)
    std::unique_ptr<btEmptyShape> empty;        // a body without colliders
    std::vector<ColliderRecord*> colliders;     // its solid colliders, by id
    bool shapeDirty = true;
    bool inWorld = false;

    // Settings as applied to the library body.
    float appliedMass = -1.0f;
    float appliedDrag = -1.0f;
    float appliedAngularDrag = -1.0f;
    float appliedDt = -1.0f;
    bool appliedKinematic = false;
    bool appliedGravity = true;
    BodyLocks appliedLocks = BodyLocks::None;
    btVector3 localInertia{0, 0, 0};

    // Where the library body sits in its object's frame (with the object's scale): the centre
    // of mass. The library turns a body about its origin, so its pose is the object's pose
    // moved by this offset.
    btVector3 centerOfMass{0, 0, 0};
    btVector3 unitInertia{0, 0, 0};  // compound bodies: the inertia of 1 kg spread as its colliders
    bool hasUnitInertia = false;

    SyncedPose syncedPose;         // the transform's pose when the body last matched it
    bool sweptMove = false;        // the next transform change is a move (RigidBody::MoveTo)
    bool movedSinceStep = false;   // kinematic: a sync (before a cast) took a new pose since the last step
    bool keepVelocity = false;     // the next transform change keeps the velocity (Teleport)
    bool velocityWritten = false;  // this sync took `velocity` or `angularVelocity` from the component
    bool appliedContinuous = false;
    // The library body's pose after the last two steps, for drawing in between.
    btTransform previousStepPose = btTransform::getIdentity();
    btTransform lastStepPose = btTransform::getIdentity();
    bool hasStepPoses = false;
    float sweepRadius = 0.0f;  // for continuous collision: the radius of a ball inside its shape
    glm::vec3 pulledVelocity{0.0f};
    glm::vec3 pulledAngularVelocity{0.0f};
    PendingForces pending;

    std::uint32_t order = 0;                      // place in the write-back order (depth, then registration)
    std::uint32_t scanIndex = ~std::uint32_t{0};  // in PhysicsScene::bodyScan_
    // This sync's work: its transform (or an ancestor) was written; a collider of its compound
    // moved within it; it is in the sync's list.
    bool poseDirty = false;
    bool childPosesDirty = false;
    bool queued = false;
    bool movedKinematic = false;    // in the list of kinematic bodies moved since the last step
    bool limited = false;           // in the list of bodies with a finite maxAngularSpeed
    std::uint64_t visitStep = 0;    // the last step whose write-back looked at it
    std::uint64_t writtenStep = 0;  // the last step whose write-back wrote its pose

    bool dynamic() const { return !appliedKinematic; }
    float stepDt() const { return appliedDt > 0.0f ? appliedDt : 0.02f; }
};

struct JointRecord {
    Joint* component = nullptr;
    Ref<Joint> ref;
    std::uint32_t id = 0;
    bool isHinge = false;

    std::unique_ptr<btTypedConstraint> constraint;  // hinges only; springs act by forces
    BodyRecord* bodyA = nullptr;                    // as built
    BodyRecord* bodyB = nullptr;
    bool built = false;
    bool broken = false;

    // Settings as built; a difference rebuilds the joint.
    glm::vec3 builtAnchor{0.0f};
    glm::vec3 builtConnectedAnchor{0.0f};
    glm::vec3 builtAxis{0.0f};
    bool builtAuto = true;
    bool builtUseLimits = false;
    AngleLimits builtLimits;
    bool builtEnableCollision = false;
    RigidBody* builtConnected = nullptr;
    bool builtConnectedSet = false;

    // Hinge: the hinge frames in each body, for the spring's angle.
    btTransform frameA;
    btTransform frameB;
};

// A pair of colliders, smaller id first.
struct PairKey {
    ColliderId a = 0;
    ColliderId b = 0;
    std::uint64_t value() const { return (static_cast<std::uint64_t>(a) << 32) | b; }
    bool operator<(const PairKey& o) const { return value() < o.value(); }
    bool operator==(const PairKey& o) const { return value() == o.value(); }
};

// One touching point of a pair, normal pointing from b towards a.
struct PairPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float separation = 0.0f;
    float impulse = 0.0f;
};

// Consecutive points of one pair, as they came from one manifold.
struct PairRun {
    PairKey key;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    bool resting = false;  // both objects asleep (or static)
};

// A pair touching this step: its runs in StepPairs::runs.
struct TouchingPair {
    PairKey key;
    std::uint32_t firstRun = 0;
    std::uint32_t runCount = 0;
    bool resting = false;  // every run resting: the pair sleeps, and hears no stay message
};

// What one step found touching and overlapping, sorted by pair (reused from step to step).
struct StepPairs {
    std::vector<PairPoint> points;
    std::vector<PairRun> runs;           // sorted by key, then by first point
    std::vector<TouchingPair> touching;  // the distinct keys of `runs`
    std::vector<PairKey> overlapping;    // trigger pairs, sorted, distinct
    void Clear() {
        points.clear();
        runs.clear();
        touching.clear();
        overlapping.clear();
    }
};

enum class PairPhase : std::uint8_t { Begin, Stay, End };

// A message of the step for one pair: `current` indexes this step's list (touching or
// overlapping), -1 for a pair that has ended.
struct PairEvent {
    PairKey key;
    PairPhase phase = PairPhase::Begin;
    bool trigger = false;
    std::int32_t current = -1;
};

}  // namespace eng::physics_detail
