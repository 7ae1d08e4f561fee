#pragma once
// The physics of one World, over a rigid-body library kept out of every header but the
// module's private ones.
//
// Model: RigidBody, Collider and Joint components register here while they are enabled. Before
// each fixed step (and before a cast, when a transform has been written since) the world catches
// up with the scene: which collider belongs to which body (colliders on children join the
// nearest body above them as one compound body), changed shapes and settings, and transforms
// that were written (a teleport, or a move after RigidBody::MoveTo; see rigid_body.h; a
// static collider follows). A step touches only what needs it: the transforms of bodies and
// colliders are watched (PoseWatch), so only those written since, or below one that was, are
// compared; the settings fields of every body and collider are compared from dense lists, one
// cache line each; the write-back visits the bodies the library left awake (and those it put to
// sleep in this step); and when nothing is awake and no contact came or went, the pairs are the
// last step's. Then it steps, writes the poses of moving bodies back into their
// transforms (parents before children), breaks overloaded joints, and finally delivers the
// contact and trigger messages of the step: the touching and overlapping pairs, compared with the
// previous step's, give OnContactBegin / Stay / End and OnTriggerBegin / End (a pair whose two
// sides sleep stays touching without stay messages). Messages are delivered after the library
// has finished, so a handler may destroy, disable, move or create anything; a collider that
// leaves physics drops out of its pairs without an end message, and wakes what rested on it.
//
// Pairs that report: a contact needs at least one dynamic body among the two (static and
// kinematic colliders do not touch each other); a trigger overlap needs a body (dynamic or
// kinematic) on at least one side. A body's own colliders never pair with each other, nor do
// objects on two layers that content/layers.json says never collide (a body counts with its
// own object's layer; a changed layer counts from the next time the two come near).
//
// The fixed step is the World's (World::AddFixedStepHook: FrameClock::fixedStep, at most
// FrameClock::kMaxFixedStepsPerFrame a frame). One PhysicsWorld per World, created on first use.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/physics/ray_hit.h"
#include "engine/scene/world.h"

namespace eng {

class Collider;
class Joint;
class RigidBody;

namespace physics_detail {
class PhysicsScene;
}

class PhysicsWorld : public WorldModule {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world's physics, created on first use.
    static PhysicsWorld& Of(World& world) { return world.GetModule<PhysicsWorld>(); }

    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& gravity);  // default (0, -9.81, 0)
    // Whether casts see trigger colliders when they leave it to the world.
    bool castsHitTriggers = true;

    // Casts (see engine/physics/physics.h for the meaning of the arguments). They first catch
    // up with moved transforms, so they see the scene as it is now; when no watched transform
    // has moved since the last step or cast, they go straight to the library.
    bool CastRay(const Ray& ray, RayHit& hit, float maxDistance, int layerMask, TriggerHits triggers);
    std::vector<RayHit> CastRayAll(const Ray& ray, float maxDistance, int layerMask, TriggerHits triggers);
    bool CastBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                 RayHit& hit, const glm::quat& orientation, float maxDistance, int layerMask,
                 TriggerHits triggers);
    std::vector<RayHit> CastBoxAll(const glm::vec3& center, const glm::vec3& halfExtents,
                                   const glm::vec3& direction, const glm::quat& orientation,
                                   float maxDistance, int layerMask, TriggerHits triggers);

    // Brings physics up to date with the scene's transforms and settings now.
    void SyncTransforms();
    // One fixed step of `dt` seconds with its messages; the World's fixed-step hook calls it.
    void Step(float dt);

    // Calls `visit(const RigidBody&)` for each registered body (the enabled ones on active
    // objects), in registration order, without a scene walk or a list.
    template <typename Visit>
    void ForEachBody(Visit&& visit) const {
        VisitBodies([](const RigidBody& body, void* context) { (*static_cast<Visit*>(context))(body); },
                    &visit);
    }

    // How many bodies, colliders and joints are registered (for tests and tools).
    int bodyCount() const;
    int colliderCount() const;
    int jointCount() const;

private:
    friend class Collider;
    friend class Joint;
    friend class RigidBody;
    friend class HingeJoint;

    void VisitBodies(void (*visit)(const RigidBody&, void*), void* context) const;
    void Add(RigidBody& body);
    void Remove(RigidBody& body);
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Joint& joint);
    void Remove(Joint& joint);

    World& world_;  // owns this module; outlives it
    std::unique_ptr<physics_detail::PhysicsScene> scene_;
    std::vector<RayHit> castHits_;  // the single casts' hits, reused so that a cast allocates nothing
};

}  // namespace eng
