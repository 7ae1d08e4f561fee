/*
 * Keeps a polyline's points and gives them in world space. Index access goes through one range
 * check, and both WorldPositions forms share one conversion.
 */
#include "engine/graphics/line_renderer.h"

#include <stdexcept>
#include <string>

#include "engine/scene/transform.h"

namespace eng {
namespace {

void CheckIndex(int index, std::size_t count) {
    if (index < 0 || static_cast<std::size_t>(index) >= count) {
        // The cast to a signed type lets an empty line report 0..-1 rather than a huge wrapped
        // number.
        throw std::out_of_range("LineRenderer: index " + std::to_string(index) + " is outside 0.." +
                                std::to_string(static_cast<long long>(count) - 1));
    }
}

}  // namespace

void LineRenderer::SetPointCount(int count) {
    // A negative count empties the line; cast straight to size_t it would ask for an enormous
    // size.
    positions.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    CheckIndex(index, positions.size());
    positions[static_cast<std::size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    CheckIndex(index, positions.size());
    return positions[static_cast<std::size_t>(index)];
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
    std::vector<glm::vec3> world;
    WorldPositions(world);
    return world;
}

void LineRenderer::WorldPositions(std::vector<glm::vec3>& out) const {
    // assign reuses the capacity of out and drops its former contents.
    out.assign(positions.begin(), positions.end());
    if (useWorldSpace) return;
    for (glm::vec3& p : out) p = transform().PointToWorld(p);
}

}  // namespace eng
