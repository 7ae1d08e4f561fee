/*
 * Walks the rigid bodies of a world and returns the first broken limit it meets as a message
 * naming the body and the value at fault.
 */
#include "app/physics_invariants.h"

#include <cmath>
#include <cstdio>
#include <glm/glm.hpp>

#include "engine/physics/rigid_body.h"
#include "engine/scene/world.h"

namespace {

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string Text(const glm::vec3& v) {
    char text[96];
    // A float printed with %g takes about 12 characters at most (-1.17549e-38), so three with
    // their punctuation fit well within 96 bytes.
    std::snprintf(text, sizeof text, "(%g, %g, %g)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return text;
}

}  // namespace

std::optional<std::string> FindPhysicsViolation(const eng::World& world, const PhysicsLimits& limits) {
    for (const eng::RigidBody* body : world.FindAllInScene<eng::RigidBody>()) {
        const std::string who = "RigidBody '" + body->object().name() + "': ";
        const glm::vec3 position = body->position();
        // Finiteness is tested first because any ordering comparison with NaN is false: a NaN
        // height would pass the kill plane test below unnoticed.
        if (!Finite(position)) return who + "position " + Text(position) + " is not finite";
        if (!Finite(body->velocity)) return who + "velocity " + Text(body->velocity) + " is not finite";
        if (position.y < limits.killPlaneY) {
            return who + "position " + Text(position) + " is below the kill plane at " +
                   std::to_string(limits.killPlaneY);
        }
        if (glm::length(body->velocity) > limits.maxSpeed) {
            return who + "speed of " + std::to_string(glm::length(body->velocity)) + " m/s is above the cap";
        }
    }
    return std::nullopt;
}
