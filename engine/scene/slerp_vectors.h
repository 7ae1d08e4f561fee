#pragma once
// Spherical interpolation of two vectors from the origin: the direction turns through the
// fraction t of the angle between them and the length changes linearly by t, so a point
// moved this way glides around the origin instead of cutting across it.
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

inline glm::vec3 SlerpVectors(const glm::vec3& from, const glm::vec3& to, float t) {
    const float fromLength = glm::length(from);
    const float toLength = glm::length(to);
    if (fromLength < 1e-6f || toLength < 1e-6f) return glm::mix(from, to, t);
    const glm::vec3 a = from / fromLength;
    const glm::vec3 b = to / toLength;
    const float length = fromLength + (toLength - fromLength) * t;
    // atan2 of sine and cosine stays accurate for the tiny angles of a tool at rest.
    const float angle = std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b));
    if (angle < 1e-4f) return glm::mix(a, b, t) * length;
    // Opposite directions: turn about any axis perpendicular to them.
    glm::vec3 axis = glm::cross(a, b);
    if (glm::length(axis) < 1e-6f) {
        axis = glm::cross(a, glm::vec3(1, 0, 0));
        if (glm::length(axis) < 1e-6f) axis = glm::cross(a, glm::vec3(0, 1, 0));
    }
    const glm::quat turn = glm::angleAxis(angle * t, glm::normalize(axis));
    return (turn * a) * length;
}

}  // namespace eng
