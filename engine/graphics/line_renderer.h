#pragma once
// A polyline of constant width, drawn as a flat ribbon that turns to face the camera: ropes,
// cables, guides. Unlit.
//
//   { "type": "LineRenderer", "positions": [[0, 10, 0], [0, 2, 0]], "width": 0.08,
//     "color": [0.2, 0.2, 0.2, 1], "useWorldSpace": true }
//
// With useWorldSpace off the points are in the object's local space and follow it.
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/component.h"

namespace eng {

class LineRenderer : public Component {
public:
    std::vector<glm::vec3> positions;
    float width = 0.05f;  // world units
    glm::vec4 color{0.1f, 0.1f, 0.1f, 1.0f};
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // New points are placed at the origin.
    void SetPointCount(int count);
    // Throws std::out_of_range for an index outside 0..positionCount()-1.
    void SetPosition(int index, const glm::vec3& position);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(std::vector<glm::vec3> points) { positions = std::move(points); }

    // The points in world space, as drawn; the second form fills `out`, reusing its room.
    std::vector<glm::vec3> WorldPositions() const;
    void WorldPositions(std::vector<glm::vec3>& out) const;
};

}  // namespace eng
