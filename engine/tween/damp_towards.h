#pragma once
// A critically damped spring towards a target: the position closes in on `target` in about
// `smoothTime` seconds without overshooting a target at rest. `velocity` is carried between
// calls by the caller. `maxSpeed` limits the speed (infinity: unlimited).
#include <algorithm>
#include <glm/glm.hpp>
#include <limits>

namespace eng {

inline glm::vec3 DampTowards(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                             float smoothTime, float gameDelta,
                             float maxSpeed = std::numeric_limits<float>::infinity()) {
    smoothTime = std::max(0.0001f, smoothTime);
    if (!(gameDelta > 0.0f)) return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * gameDelta;
    // Pade approximation of exp(-x), accurate for the small steps of a frame.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    glm::vec3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float changeLength = glm::length(change);
    if (changeLength > maxChange) change *= maxChange / changeLength;
    const glm::vec3 clampedTarget = current - change;

    const glm::vec3 temp = (velocity + omega * change) * gameDelta;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 result = clampedTarget + (change + temp) * decay;

    // Never pass the target: if the step crossed it, stop on it.
    if (glm::dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = glm::vec3(0.0f);
    }
    return result;
}

}  // namespace eng
