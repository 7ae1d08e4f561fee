#pragma once
// What a soak checks of the physics every frame: each body's position and velocity are finite,
// no body has fallen below the kill plane (far under every plot's ground, which lies at height 0),
// and none moves faster than the speed cap (ten times anything the minigames throw). A
// violation is a fault of the simulation or of content, which long autoplay runs must surface.
#include <optional>
#include <string>

namespace eng {
class World;
}

struct PhysicsLimits {
    float killPlaneY = -100.0f;  // metres
    float maxSpeed = 200.0f;     // metres per second
};

// The first violation among the world's active bodies ("RigidBody 'Car': position (nan, 0, 0) is
// not finite"), or nullopt.
std::optional<std::string> FindPhysicsViolation(const eng::World& world, const PhysicsLimits& limits = {});
