#pragma once
// Physics queries of the running world (World::Current()), nearest hit first.
//
//   RayHit hit;
//   if (Physics::CastRay(origin, {0, -1, 0}, hit, 1000.0f, LayerSet::Named("Default", "Ground")))
//       marker.SetPosition(hit.point);
//
// A cast reports colliders on the layers of `layerMask` (bit n = layer n). The default mask is
// every layer but 2, "NoRays". Casts start outside what they hit: a collider that already
// contains the ray's origin (or overlaps the box at its start) is not reported.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <vector>

#include "engine/physics/layer_set.h"
#include "engine/physics/ray_hit.h"

namespace eng {

class Physics {
public:
    static constexpr int kIgnoreCastsLayer = 2;
    static constexpr int AllLayers = -1;
    static constexpr int kDefaultCastLayers = ~(1 << kIgnoreCastsLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static bool CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultCastLayers, TriggerHits triggers = TriggerHits::WorldDefault);
    static bool CastRay(const glm::vec3& origin, const glm::vec3& direction, RayHit& hit,
                        float maxDistance = kInfinity, int layerMask = kDefaultCastLayers,
                        TriggerHits triggers = TriggerHits::WorldDefault);
    static bool CastRay(const Ray& ray, RayHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultCastLayers, TriggerHits triggers = TriggerHits::WorldDefault);
    static std::vector<RayHit> CastRayAll(const Ray& ray, float maxDistance = kInfinity,
                                          int layerMask = kDefaultCastLayers,
                                          TriggerHits triggers = TriggerHits::WorldDefault);

    // Sweeps a box of `halfExtents`, turned by `orientation` (identity: axis-aligned), from
    // `center` along `direction`; the hit's distance is how far the box travelled.
    static bool CastBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                        RayHit& hit, const glm::quat& orientation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                        float maxDistance = kInfinity, int layerMask = kDefaultCastLayers,
                        TriggerHits triggers = TriggerHits::WorldDefault);
    static std::vector<RayHit> CastBoxAll(const glm::vec3& center, const glm::vec3& halfExtents,
                                          const glm::vec3& direction,
                                          const glm::quat& orientation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                          float maxDistance = kInfinity, int layerMask = kDefaultCastLayers,
                                          TriggerHits triggers = TriggerHits::WorldDefault);

    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& value);
    static void SyncTransforms();
};

}  // namespace eng
