#pragma once
// Flat outlines into solid prism meshes. Outlines nest by containment: an outline inside another
// is a hole of it, one inside that hole an island again, and so on. Each solid region (an
// outline with an even number of outlines around it, and its direct holes) becomes one mesh:
// the floor at y = 0, the roof at the given height, walls between them.
//
// Outlines are read on the ground plane: a point (x, y, z) is the 2D point (x, z), and mesh
// points go back as (x, level, z). Outlines with fewer than three points or that cross
// themselves are dropped (with a warning); of two holes of one region that cross each other the
// first is dropped.
//
// Walls run along each ring of a region on its own -- the hull, then each hole -- so that every
// edge of every outline gets its wall and no wall joins a hull point to a hole point.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/geometry/polygon.h"
#include "engine/graphics/mesh.h"
#include "game/authoring/shape.h"

class CompositeShape {
public:
    CompositeShape() = delete;  // a name for the two classes below, nothing more

    // Unused by the meshing; kept for code that talks about outline edges.
    struct LineSegment {
        glm::vec2 a{0.0f};
        glm::vec2 b{0.0f};
    };

    // One outline. `parents` and `holes` point to outlines owned by whoever built them
    // (CompositeMultiShape keeps its outlines for the length of ProcessAsMultiShapes).
    class CompositeShapeData {
    public:
        std::vector<glm::vec2> points;
        eng::Polygon polygon;                            // the outline alone, counter-clockwise
        std::vector<int> triangles;                      // three indices a triangle into polygon.points()
        std::vector<const CompositeShapeData*> parents;  // every outline that contains this one
        std::vector<const CompositeShapeData*> holes;    // the direct holes of this one
        bool IsValidShape = false;

        explicit CompositeShapeData(const std::vector<glm::vec3>& points);

        // Whether `other` lies inside this outline: its first point in one of this outline's
        // triangles (edges included) and no edge of one crossing an edge of the other.
        bool IsParentOf(const CompositeShapeData& other) const;
        // Whether an edge of this outline crosses an edge of `other`.
        bool OverlapsPartially(const CompositeShapeData& other) const;
        // Whether two edges of the outline that do not share a point cross.
        bool IntersectsWithSelf() const;
        // Drops each hole that crosses a later hole of the list.
        void ValidateHoles();
    };

    class CompositeMultiShape {
    public:
        std::vector<std::vector<glm::vec3>> vertices;  // one array per solid region
        std::vector<std::vector<int>> triangles;       // one array per solid region
        std::vector<Shape> shapes;
        float height = 0.0f;  // the level of the region vertices

        explicit CompositeMultiShape(std::vector<Shape> shapes);

        // One prism mesh per solid region, in region order; runs ProcessAsMultiShapes first.
        std::vector<std::shared_ptr<eng::Mesh>> GetMeshesWithHeight(float height);
        void ProcessAsMultiShapes();

        // The region's point counts: its hull, then each of its holes (they add up to the size
        // of vertices[region]).
        const std::vector<std::vector<int>>& ringSizes() const { return ringSizes_; }

    private:
        std::vector<std::vector<int>> ringSizes_;
    };
};

using CompositeShapeData = CompositeShape::CompositeShapeData;
using CompositeMultiShape = CompositeShape::CompositeMultiShape;
