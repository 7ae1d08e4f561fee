#pragma once
// Axis-aligned boxes, for culling and fitting the shadow map.
#include <algorithm>
#include <glm/glm.hpp>
#include <limits>

namespace eng {

struct Bounds {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};

    bool empty() const { return min.x > max.x; }
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }

    void Encapsulate(const glm::vec3& point) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    void Encapsulate(const Bounds& other) {
        if (other.empty()) return;
        Encapsulate(other.min);
        Encapsulate(other.max);
    }
    // The box around this box carried by `matrix` (an affine transform).
    Bounds Transformed(const glm::mat4& matrix) const {
        Bounds out;
        if (empty()) return out;
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 p{(corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y,
                              (corner & 4) ? max.z : min.z};
            out.Encapsulate(glm::vec3(matrix * glm::vec4(p, 1.0f)));
        }
        return out;
    }
};

}  // namespace eng
