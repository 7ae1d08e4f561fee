#include "engine/physics/physics.h"

#include "engine/physics/physics_world.h"

namespace eng {
namespace {

PhysicsWorld& Current() { return PhysicsWorld::Of(World::Current()); }

}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Current().Raycast(Ray{origin, direction}, ignored, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return Current().Raycast(Ray{origin, direction}, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Current().Raycast(ray, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return Current().RaycastAll(ray, maxDistance, layerMask, triggers);
}

bool Physics::BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                      RaycastHit& hit, const glm::quat& orientation, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Current().BoxCast(center, halfExtents, direction, hit, orientation, maxDistance, layerMask,
                             triggers);
}

std::vector<RaycastHit> Physics::BoxCastAll(const glm::vec3& center, const glm::vec3& halfExtents,
                                            const glm::vec3& direction, const glm::quat& orientation,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return Current().BoxCastAll(center, halfExtents, direction, orientation, maxDistance, layerMask,
                                triggers);
}

glm::vec3 Physics::gravity() { return Current().gravity(); }
void Physics::SetGravity(const glm::vec3& value) { Current().SetGravity(value); }
void Physics::SyncTransforms() { Current().SyncTransforms(); }

}  // namespace eng
