#pragma once
// The rotation that turns +z (forward) to `forward` and keeps +y as close to `up` as it can,
// in our left-handed, y-up frame. A zero `forward` gives the identity; a `forward` along `up`
// takes the world's +z as the up hint instead, so the result is always a valid rotation.
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

inline glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0)) {
    const float length = glm::length(forward);
    if (!(length > 1e-6f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 f = forward / length;
    glm::vec3 right = glm::cross(up, f);
    if (glm::length(right) < 1e-6f) right = glm::cross(glm::vec3(0, 0, 1), f);
    if (glm::length(right) < 1e-6f) right = glm::cross(glm::vec3(0, 1, 0), f);
    right = glm::normalize(right);
    const glm::vec3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

}  // namespace eng
