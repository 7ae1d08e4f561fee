#pragma once
// What the autoplay player sees of the world through the main camera: where a body's collider
// sits and which pixel shows a world point, so that its finger can go where a person's would.
#include <glm/glm.hpp>
#include <optional>

#include "engine/camera/camera.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

// The middle of the object's collider, in the world (its origin when it has none).
inline glm::vec3 ColliderMiddle(const eng::Transform& object) {
    const eng::Collider* collider = object.object().Find<eng::Collider>();
    const glm::vec3 local = collider != nullptr ? collider->center : glm::vec3(0.0f);
    return glm::vec3(object.localToWorld() * glm::vec4(local, 1.0f));
}

// The pixel that shows a world point, when the camera shows it (in front of it, inside the
// screen with a pixel to spare).
inline std::optional<glm::vec2> PixelOf(eng::World& world, const eng::Camera& camera,
                                        const glm::vec3& point) {
    const glm::vec3 p = camera.ProjectToScreen(point);
    if (p.z <= 0.0f || p.x < 1.0f || p.y < 1.0f || p.x > static_cast<float>(world.screen().width) - 1.0f ||
        p.y > static_cast<float>(world.screen().height) - 1.0f)
        return std::nullopt;
    return glm::vec2(p);
}
