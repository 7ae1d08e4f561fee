#pragma once
// An axis-aligned rectangle in screen pixels or canvas units, origin bottom left, y up.
#include <glm/glm.hpp>

namespace eng {

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    // Edges included: a tap on the border of two buttons goes to the one drawn on top.
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    Rect Scaled(float factor) const { return {min * factor, max * factor}; }

    bool operator==(const Rect&) const = default;
};

}  // namespace eng
