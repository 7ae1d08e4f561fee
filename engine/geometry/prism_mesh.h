#pragma once
// A flat region raised into a solid: the region's triangulated floor, the same triangles again
// as its roof, and a wall along every ring of its outline. For invisible collision volumes drawn
// as outlines on the ground.
//
// Layout, for n floor points: vertices 0..n-1 are the floor, n..2n-1 the same points raised by
// `height`; triangles are the floor's, then the roof's (the floor's indices plus n, same
// winding), then for each ring in order and each of its points k, with k1 the ring's next
// point, the wall quad (k, n+k, k1) and (k1, n+k, n+k1) -- written (n+k1, k1, n+k) on the ring's
// closing edge. Walls face away from the solid when the hull runs counter-clockwise and holes
// clockwise (as Polygon stores them); floor and roof both face down. Normals are recalculated
// from the triangles.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/graphics/mesh.h"

namespace eng {

// `ringSizes` splits `floor` into consecutive rings (the hull, then each hole); their sum must be
// floor.size(). Throws std::invalid_argument when it is not, or when a triangle names no point.
std::shared_ptr<Mesh> PrismMesh(const std::vector<glm::vec3>& floor, const std::vector<int>& floorTriangles,
                                const std::vector<int>& ringSizes, float height);

}  // namespace eng
