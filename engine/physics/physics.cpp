/*
 * Forwards static physics calls to the PhysicsWorld of whichever world is current at the moment of
 * the call. No state is kept here, so the same call can reach a different world once the current
 * one changes. Arguments pass through unaltered, and the overloads taking an origin and a
 * direction pack them into a Ray first.
 */
#include "engine/physics/physics.h"

#include "engine/physics/physics_world.h"

namespace eng {
namespace {

// Looked up afresh on each call; a cached reference could outlive its world.
PhysicsWorld& Current() { return PhysicsWorld::Of(World::Current()); }

}  // namespace

bool Physics::CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                      TriggerHits triggers) {
    // The world's cast needs somewhere to write its hit, so this yes-or-no overload supplies a
    // local one and drops it.
    RayHit ignored;
    return Current().CastRay(Ray{origin, direction}, ignored, maxDistance, layerMask, triggers);
}

bool Physics::CastRay(const glm::vec3& origin, const glm::vec3& direction, RayHit& hit, float maxDistance,
                      int layerMask, TriggerHits triggers) {
    return Current().CastRay(Ray{origin, direction}, hit, maxDistance, layerMask, triggers);
}

bool Physics::CastRay(const Ray& ray, RayHit& hit, float maxDistance, int layerMask, TriggerHits triggers) {
    return Current().CastRay(ray, hit, maxDistance, layerMask, triggers);
}

std::vector<RayHit> Physics::CastRayAll(const Ray& ray, float maxDistance, int layerMask,
                                        TriggerHits triggers) {
    return Current().CastRayAll(ray, maxDistance, layerMask, triggers);
}

bool Physics::CastBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                      RayHit& hit, const glm::quat& orientation, float maxDistance, int layerMask,
                      TriggerHits triggers) {
    return Current().CastBox(center, halfExtents, direction, hit, orientation, maxDistance, layerMask,
                             triggers);
}

std::vector<RayHit> Physics::CastBoxAll(const glm::vec3& center, const glm::vec3& halfExtents,
                                        const glm::vec3& direction, const glm::quat& orientation,
                                        float maxDistance, int layerMask, TriggerHits triggers) {
    return Current().CastBoxAll(center, halfExtents, direction, orientation, maxDistance, layerMask,
                                triggers);
}

// Gravity belongs to the current world, so a value set here does not carry over to another world
// through this class.
glm::vec3 Physics::gravity() { return Current().gravity(); }
void Physics::SetGravity(const glm::vec3& value) { Current().SetGravity(value); }
void Physics::SyncTransforms() { Current().SyncTransforms(); }

}  // namespace eng
