#pragma once
// What ray casts and box casts report (engine/physics/physics.h).
#include <glm/glm.hpp>

#include "engine/core/ref.h"

namespace eng {

class Collider;
class RigidBody;
class Transform;

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Whether a cast sees trigger colliders.
enum class TriggerHits {
    WorldDefault,  // PhysicsWorld::castsHitTriggers decides (true by default)
    Skip,
    Include,
};

struct RayHit {
    glm::vec3 point{0.0f};   // world point of the surface that was hit
    glm::vec3 normal{0.0f};  // surface normal there, facing the cast
    float distance = 0.0f;   // along the cast's direction, from its origin
    // Texture coordinate at the hit: interpolated from a MeshCollider's uv, or a box's face
    // mapping (see BoxCollider in collider.h); zero on spheres, capsules and hulls.
    glm::vec2 textureCoord{0.0f};
    int triangleIndex = -1;  // the triangle of a MeshCollider that was hit, else -1
    Ref<Collider> collider;
    Ref<RigidBody> rigidBody;  // the collider's body; empty for a static collider
    // The body's transform when there is a body, else the collider's.
    Ref<Transform> transform;
};

}  // namespace eng
