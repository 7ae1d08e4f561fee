#pragma once
// What a camera shows: where it is, where it looks and how wide. Virtual cameras produce
// poses, the brain blends them and writes the result into the rendering camera.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float verticalFov = 60.0f;  // vertical, degrees

    // `t` 0 gives `from`, 1 gives `to`; the rotation turns the shortest way.
    static CameraPose Lerp(const CameraPose& from, const CameraPose& to, float t) {
        return {glm::mix(from.position, to.position, t), glm::slerp(from.rotation, to.rotation, t),
                from.verticalFov + (to.verticalFov - from.verticalFov) * t};
    }
};

}  // namespace eng
