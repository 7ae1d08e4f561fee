#pragma once
// The six planes of a view volume, for dropping objects that cannot be seen.
#include <array>
#include <glm/glm.hpp>

#include "engine/graphics/bounds.h"

namespace eng {

class Frustum {
public:
    // From a world-to-clip matrix with clip depth -1..1 (any handedness).
    explicit Frustum(const glm::mat4& viewProjection) {
        const glm::mat4 m = glm::transpose(viewProjection);  // rows of the matrix
        planes_ = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    }

    // False only when the box lies wholly outside one plane.
    bool Intersects(const Bounds& box) const {
        if (box.empty()) return false;
        for (const glm::vec4& p : planes_) {
            const glm::vec3 farthest{p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                                     p.z >= 0 ? box.max.z : box.min.z};
            if (glm::dot(glm::vec3(p), farthest) + p.w < 0.0f) return false;
        }
        return true;
    }

private:
    std::array<glm::vec4, 6> planes_;
};

}  // namespace eng
