/*
 * Builds solid regions with holes from a set of outlines and extrudes them into meshes. Each
 * outline is checked and triangulated when constructed; ProcessAsMultiShapes then finds which
 * outlines contain which, attaches holes to their nearest container, and triangulates each region.
 * GetMeshesWithHeight runs that step and feeds the results to PrismMesh. The vertices, triangles
 * and ring sizes of one region share one index, so the three lists must grow in step.
 */
#include "game/authoring/composite_shape.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/geometry/plane_tests.h"
#include "engine/geometry/prism_mesh.h"
#include "engine/geometry/triangulate.h"

namespace {

// Any edge of ring `a` crossing any edge of ring `b`, both closed.
bool RingsCross(const std::vector<glm::vec2>& a, const std::vector<glm::vec2>& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        const glm::vec2 a0 = a[i];
        // The modulo joins the last point back to the first, which closes the ring without storing
        // the first point twice.
        const glm::vec2 a1 = a[(i + 1) % a.size()];
        for (std::size_t j = 0; j < b.size(); ++j) {
            if (eng::SegmentsIntersect(a0, a1, b[j], b[(j + 1) % b.size()])) return true;
        }
    }
    return false;
}

template <typename T>
bool Holds(const std::vector<const T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

// The y of each input point is dropped. An outline that fails a check keeps its points, but its
// polygon and triangles stay empty.
CompositeShapeData::CompositeShapeData(const std::vector<glm::vec3>& input) {
    points.reserve(input.size());
    for (const glm::vec3& p : input) points.emplace_back(p.x, p.z);
    if (input.size() <= 2) {
        IsValidShape = false;
        return;
    }
    IsValidShape = !IntersectsWithSelf();
    if (!IsValidShape) return;
    polygon = eng::Polygon(points);
    // The indices refer to polygon.points(), whose order can differ from that of `points`, so
    // corners must be looked up in the polygon.
    triangles = eng::Triangulate(polygon);
}

// Testing one point is enough once no edges cross: an outline that starts inside and never crosses
// the border lies wholly inside. The two lookups at the top reuse answers already recorded in the
// parent lists; since containment cannot run both ways, a known parent of this outline is refused
// without any geometry.
bool CompositeShapeData::IsParentOf(const CompositeShapeData& other) const {
    if (Holds(other.parents, this)) return true;
    if (Holds(parents, &other)) return false;
    if (triangles.empty() || other.points.empty()) return false;
    const auto& corners = polygon.points();
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const glm::vec2 a = corners[static_cast<std::size_t>(triangles[t])];
        const glm::vec2 b = corners[static_cast<std::size_t>(triangles[t + 1])];
        const glm::vec2 c = corners[static_cast<std::size_t>(triangles[t + 2])];
        if (eng::PointInTriangle(other.points[0], a, b, c)) return !RingsCross(points, other.points);
    }
    return false;
}

bool CompositeShapeData::OverlapsPartially(const CompositeShapeData& other) const {
    return RingsCross(points, other.points);
}

bool CompositeShapeData::IntersectsWithSelf() const {
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = points[i];
        const glm::vec2 b = points[(i + 1) % n];
        // Starting at i + 2 skips the neighbouring edge, which shares a point with edge i and
        // would count as a crossing. With four points only the pairs 0-2 and 1-3 are tested; with
        // three points there are none, so a triangle always passes.
        for (std::size_t j = i + 2; j < n; ++j) {
            if ((j + 1) % n == i) continue;  // the edge that closes the ring onto point 0
            if (eng::SegmentsIntersect(a, b, points[j], points[(j + 1) % n])) return true;
        }
    }
    return false;
}

// All marks are set before anything is erased. If hole 0 crosses hole 1 and hole 1 crosses hole 2,
// both 0 and 1 go and only 2 stays.
void CompositeShapeData::ValidateHoles() {
    std::vector<bool> invalid(holes.size(), false);
    for (std::size_t i = 0; i < holes.size(); ++i) {
        for (std::size_t j = i + 1; j < holes.size(); ++j) {
            if (holes[i]->OverlapsPartially(*holes[j])) {
                invalid[i] = true;
                break;
            }
        }
    }
    // Erasing from the back keeps the lower positions in step with their marks.
    for (std::size_t i = holes.size(); i-- > 0;) {
        if (invalid[i]) holes.erase(holes.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

CompositeMultiShape::CompositeMultiShape(std::vector<Shape> input) : shapes(std::move(input)) {}

void CompositeMultiShape::ProcessAsMultiShapes() {
    // The outlines live here for the whole call: parents and holes point into this list.
    std::vector<CompositeShapeData> outlines;
    outlines.reserve(shapes.size());
    for (std::size_t s = 0; s < shapes.size(); ++s) {
        CompositeShapeData outline(shapes[s].points);
        if (outline.IsValidShape) {
            outlines.push_back(std::move(outline));
        } else {
            eng::Log::Warning("Shape " + std::to_string(s) + " is left out: " +
                              (shapes[s].points.size() <= 2 ? "it has fewer than three points"
                                                            : "its outline crosses itself"));
        }
    }
    // Addresses are taken only now that the list is complete; adding an outline later could move
    // the others and leave these pointers dangling.
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        for (std::size_t j = 0; j < outlines.size(); ++j) {
            if (i != j && outlines[i].IsParentOf(outlines[j])) outlines[j].parents.push_back(&outlines[i]);
        }
    }
    for (CompositeShapeData& outline : outlines) {
        // An even count of parents means solid, an odd count means a hole. For squares A around B
        // around C the counts are 0, 1 and 2: A and C are solid, and B is a hole of A.
        if (outline.parents.size() % 2 == 0) continue;
        // The closest parent is the one with the most parents of its own.
        const CompositeShapeData* closest = outline.parents.front();
        for (const CompositeShapeData* parent : outline.parents) {
            if (parent->parents.size() > closest->parents.size()) closest = parent;
        }
        // The parent list holds const pointers, so the distance from the start of the list gives
        // the index through which the outline can be changed.
        outlines[static_cast<std::size_t>(closest - outlines.data())].holes.push_back(&outline);
    }

    std::vector<eng::Polygon> regions;
    ringSizes_.clear();
    for (CompositeShapeData& outline : outlines) {
        if (outline.parents.size() % 2 != 0) continue;
        outline.ValidateHoles();
        std::vector<std::vector<glm::vec2>> holeRings;
        for (const CompositeShapeData* hole : outline.holes) holeRings.push_back(hole->polygon.points());
        regions.emplace_back(outline.polygon.points(), holeRings);
        std::vector<int> sizes;
        // Sizes are read back from the finished region, so they follow the rings the polygon
        // really holds, in its own order.
        for (int ring = 0; ring < regions.back().ringCount(); ++ring)
            sizes.push_back(regions.back().ringSize(ring));
        ringSizes_.push_back(std::move(sizes));
    }

    vertices.clear();
    triangles.clear();
    for (std::size_t r = 0; r < regions.size(); ++r) {
        // A region with a bad status is still added with the triangles it got, which keeps the
        // region index the same in all three lists.
        const eng::Triangulation result = eng::TriangulateWithStatus(regions[r]);
        if (result.status != eng::TriangulationStatus::Ok) {
            eng::Log::Warning("Solid region " + std::to_string(r) + " did not triangulate cleanly (" +
                              eng::EnumName(result.status) + ")");
        }
        std::vector<glm::vec3> level;
        level.reserve(regions[r].points().size());
        for (const glm::vec2& p : regions[r].points()) level.emplace_back(p.x, height, p.y);
        vertices.push_back(std::move(level));
        triangles.push_back(result.triangles);
    }
}

// The parameter hides the member of the same name: the region vertices are placed at the member's
// level, and the argument goes only to PrismMesh. Each call rebuilds the regions from `shapes`, so
// changes to the shapes show up in the next call.
std::vector<std::shared_ptr<eng::Mesh>> CompositeMultiShape::GetMeshesWithHeight(float height) {
    ProcessAsMultiShapes();
    std::vector<std::shared_ptr<eng::Mesh>> meshes;
    meshes.reserve(vertices.size());
    for (std::size_t r = 0; r < vertices.size(); ++r) {
        meshes.push_back(eng::PrismMesh(vertices[r], triangles[r], ringSizes_[r], height));
    }
    return meshes;
}
