/*
 * Visits the bodies of the world's physics module and describes the first one that breaks a limit.
 * Each is judged by plain comparisons, and text is built only for one that fails. A world without
 * a physics module gives no violation.
 */
#include "app/physics_invariants.h"

#include <cmath>
#include <cstdio>
#include <glm/glm.hpp>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/world.h"

namespace {

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string Text(const glm::vec3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%g, %g, %g)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return text;
}

}  // namespace

std::optional<std::string> FindPhysicsViolation(const eng::World& world, const PhysicsLimits& limits) {
    // Looked at before every autoplayed frame: a visit of the physics world's own bodies (not a
    // scene walk) that builds nothing until it finds a fault.
    std::optional<std::string> found;
    const eng::PhysicsWorld* physics = world.FindModule<eng::PhysicsWorld>();
    if (physics == nullptr) return found;
    physics->ForEachBody([&](const eng::RigidBody& body) {
        // The visit goes on to the remaining bodies, so this keeps the first fault from being
        // overwritten.
        if (found) return;
        const glm::vec3 position = body.position();
        const float speed = glm::length(body.velocity);
        // Both limits are inclusive: by default a height of -100 and a speed of 200 pass, and
        // -100.5 fails. Huge but finite velocities can overflow to an infinite speed, which fails
        // the cap.
        const bool fine = Finite(position) && Finite(body.velocity) && position.y >= limits.killPlaneY &&
                          speed <= limits.maxSpeed;
        if (fine) return;
        const std::string who = "RigidBody '" + body.object().name() + "': ";
        // Finiteness comes first: a NaN height compares false with the kill plane and would be
        // blamed on the speed.
        if (!Finite(position)) {
            found = who + "position " + Text(position) + " is not finite";
        } else if (!Finite(body.velocity)) {
            found = who + "velocity " + Text(body.velocity) + " is not finite";
        } else if (position.y < limits.killPlaneY) {
            found = who + "position " + Text(position) + " is below the kill plane at " +
                    std::to_string(limits.killPlaneY);
        } else {
            found = who + "speed of " + std::to_string(speed) + " m/s is above the cap";
        }
    });
    return found;
}
