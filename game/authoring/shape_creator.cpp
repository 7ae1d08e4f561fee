/*
 * Announces edits to the outlines through the callback list, recentres the object and measures the
 * ground area of all outlines together.
 */
#include "game/authoring/shape_creator.h"

#include <cmath>

#include "engine/scene/transform.h"

void ShapeCreator::OnShapeModified() { OnShapeModifiedCallbacks.Fire(); }

void ShapeCreator::RefreshGoPosition() {
    if (shapes.empty() || shapes.front().points.empty()) return;
    transform().SetPosition(glm::vec3(0.0f));
}

ShapeBounds ShapeCreator::GetAllShapeBounds() const {
    // Each minimum starts at the largest float and each maximum at the lowest, so the first point
    // replaces all four.
    float minX = 3.4028235e38f;
    float minZ = 3.4028235e38f;
    float maxX = -3.4028235e38f;
    float maxZ = -3.4028235e38f;
    for (const Shape& shape : shapes) {
        for (const glm::vec3& p : shape.points) {
            minX = std::min(minX, p.x);
            minZ = std::min(minZ, p.z);
            maxX = std::max(maxX, p.x);
            maxZ = std::max(maxZ, p.z);
        }
    }
    ShapeBounds bounds;
    // Points (0,0,0), (4,0,0) and (4,0,3) give centre (2, 0, 1.5) and size (4, 1, 3).
    bounds.center = glm::vec3(minX + (maxX - minX) * 0.5f, 0.0f, minZ + (maxZ - minZ) * 0.5f);
    bounds.size = glm::vec3(std::fabs(maxX - minX), 1.0f, std::fabs(maxZ - minZ));
    return bounds;
}
