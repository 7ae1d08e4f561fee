#pragma once
// Physics queries of the running world (World::Current()), nearest hit first.
//
//   RaycastHit hit;
//   if (Physics::Raycast(origin, {0, -1, 0}, hit, 1000.0f, LayerMask::GetMask("Default", "Car")))
//       marker.SetPosition(hit.point);
//
// A cast reports colliders on the layers of `layerMask` (bit n = layer n). The default mask is
// every layer but 2, "Ignore Raycast". Casts start outside what they hit: a collider that already
// contains the ray's origin (or overlaps the box at its start) is not reported.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <vector>

#include "engine/physics/layer_mask.h"
#include "engine/physics/raycast_hit.h"

namespace eng {

class Physics {
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int AllLayers = -1;
    static constexpr int DefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Sweeps a box of `halfExtents`, turned by `orientation` (identity: axis-aligned), from
    // `center` along `direction`; the hit's distance is how far the box travelled.
    static bool BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                        RaycastHit& hit, const glm::quat& orientation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                        float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> BoxCastAll(
        const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
        const glm::quat& orientation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f), float maxDistance = kInfinity,
        int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& value);
    static void SyncTransforms();
};

}  // namespace eng
