// Outlines into prism meshes: which outlines count, how they nest into regions with holes, the
// prism's layout, and walls that follow each ring of a region on its own.
#include "game/authoring/composite_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/log_capture.h"

namespace {

// An axis-aligned square on the ground, counter-clockwise seen from above, at height y.
std::vector<glm::vec3> Square(float x0, float z0, float side, float y = 0.0f) {
    // The corners run from the low corner along x first, then along z, so Square(2, 2, 4) gives
    // (2, 2), (6, 2), (6, 6), (2, 6) in x and z. Tests that index vertices by ring rely on a
    // square having exactly these four points, with the first one not repeated at the end.
    return {{x0, y, z0}, {x0 + side, y, z0}, {x0 + side, y, z0 + side}, {x0, y, z0 + side}};
}

// Takes its argument by value and builds a new list from the back, so the caller's outline is
// untouched. The shape stays the same but winds the other way and starts at the former last point.
std::vector<glm::vec3> Reversed(std::vector<glm::vec3> points) { return {points.rbegin(), points.rend()}; }

// Adds up triangle areas in the x-z plane and ignores height. Each area is taken as positive, so
// winding does not matter, and triangles that overlapped would raise the sum instead of cancelling
// out.
double FloorArea(const std::vector<glm::vec3>& vertices, const std::vector<int>& triangles) {
    double area = 0.0;
    // Three indices make one triangle, so the list's length must be a multiple of three or the
    // last step reads past its end.
    for (std::size_t t = 0; t < triangles.size(); t += 3) {
        const glm::vec3 a = vertices[static_cast<std::size_t>(triangles[t])];
        const glm::vec3 b = vertices[static_cast<std::size_t>(triangles[t + 1])];
        const glm::vec3 c = vertices[static_cast<std::size_t>(triangles[t + 2])];
        // Half the absolute cross product of two sides. For (0, 0), (2, 0), (2, 2) that is 0.5 *
        // |2 * 2 - 0 * 2| = 2, and two such triangles give the 4 expected of a square with side 2.
        area += 0.5 * std::fabs((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x));
    }
    return area;
}

TEST(CompositeShapeTest, OutlinesNestIntoSolidRegionsWithHoles) {
    // The first edge runs from (0, 0) to (2, 2) and the third from (2, 0) to (0, 2), so they cross
    // at (1, 1).
    const std::vector<glm::vec3> bowTie = {{0, 0, 0}, {2, 0, 2}, {2, 0, 0}, {0, 0, 2}};
    // The expected area tells which outlines were cut out. An inner square of side 4 in one of
    // side 10 leaves 100 - 16 = 84. With the island, the region around the hole keeps 100 - 36 =
    // 64 and the island adds its own 4. Of the two crossing holes the first covers 8 and the
    // second 4, so 96 means that just the second was cut.
    const struct {
        const char* what;
        std::vector<std::vector<glm::vec3>> outlines;
        std::vector<std::vector<int>> rings;  // per region: hull size, then each hole's size
        std::vector<double> areas;            // per region: its floor's area
    } cases[] = {
        {"no shapes", {}, {}, {}},
        {"fewer than three points", {{{0, 0, 0}, {1, 0, 0}}}, {}, {}},
        {"an outline crossing itself", {bowTie}, {}, {}},
        {"two disjoint outlines", {Square(0, 0, 2), Square(5, 0, 3)}, {{4}, {4}}, {4, 9}},
        {"an outline inside another: one region with a hole",
         {Square(0, 0, 10), Square(2, 2, 4)},
         {{4, 4}},
         {84}},
        {"the inner one listed first", {Square(2, 2, 4), Square(0, 0, 10)}, {{4, 4}}, {84}},
        {"an island in the hole: a second region",
         {Square(0, 0, 10), Square(2, 2, 6), Square(3, 3, 2)},
         {{4, 4}, {4}},
         {64, 4}},
        {"a clockwise outline", {Reversed(Square(0, 0, 3))}, {{4}}, {9}},
        {"two outlines that overlap partly: neither is a hole",
         {Square(0, 0, 4), Square(2, 2, 4)},
         {{4}, {4}},
         {16, 16}},
        {"two holes that cross: the first is dropped",
         {Square(0, 0, 10),
          {{1, 0, 1}, {5, 0, 1}, {5, 0, 3}, {1, 0, 3}},
          {{2, 0, 2}, {4, 0, 2}, {4, 0, 4}, {2, 0, 4}}},
         {{4, 4}},
         {96}},
        {"an outline with a point left out",
         {Square(0, 0, 2), {{9, 0, 9}}, Square(5, 0, 1)},
         {{4}, {4}},
         {4, 1}},
    };
    for (const auto& c : cases) {
        std::vector<Shape> shapes;
        for (const auto& outline : c.outlines) shapes.push_back({outline});
        CompositeMultiShape multi(shapes);
        multi.ProcessAsMultiShapes();
        // Ring sizes are compared in order, so a region must list its hull before its holes, and
        // the regions must come in the order of the table.
        ASSERT_EQ(multi.ringSizes(), c.rings) << c.what;
        // An assertion and not an expectation, because the loop below indexes the vertices and
        // triangles of each region by the same r.
        ASSERT_EQ(multi.vertices.size(), c.areas.size()) << c.what;
        for (std::size_t r = 0; r < c.areas.size(); ++r) {
            EXPECT_NEAR(FloorArea(multi.vertices[r], multi.triangles[r]), c.areas[r], 1e-4)
                << c.what << ", " << r;
            for (const glm::vec3& v : multi.vertices[r]) EXPECT_EQ(v.y, 0.0f) << c.what;
        }
        // The outlines have already been processed here, while the prism test below asks for
        // meshes straight away. Either way there is one mesh for each region, so asking after
        // processing must not add the regions a second time.
        EXPECT_EQ(multi.GetMeshesWithHeight(1.0f).size(), c.areas.size()) << c.what;
    }
}

TEST(CompositeShapeTest, OfTwoCrossingHolesTheSecondStays) {
    // The first hole spans x 1 to 5 and z 1 to 3, the second x 2 to 4 and z 2 to 4. The second
    // one's sides at x = 2 and x = 4 cut the first one's edge at z = 3.
    CompositeMultiShape multi({{Square(0, 0, 10)},
                               {{{1, 0, 1}, {5, 0, 1}, {5, 0, 3}, {1, 0, 3}}},
                               {{{2, 0, 2}, {4, 0, 2}, {4, 0, 4}, {2, 0, 4}}}});
    multi.ProcessAsMultiShapes();
    ASSERT_EQ(multi.vertices.size(), 1u);
    // A set leaves the starting point and the winding of the hole open, so the check holds even if
    // the ring is stored in reverse.
    std::set<std::pair<float, float>> hole;
    // The hull's four points come first in the region's vertices, so the hole starts at index 4.
    for (std::size_t i = 4; i < multi.vertices[0].size(); ++i)
        hole.insert({multi.vertices[0][i].x, multi.vertices[0][i].z});
    EXPECT_EQ(hole, (std::set<std::pair<float, float>>{{2, 2}, {4, 2}, {4, 4}, {2, 4}}));
}

TEST(CompositeShapeTest, DroppedOutlinesAreNamedInTheLog) {
    // The capture has to exist before the outlines are processed, or the messages would be missed.
    testing_support::LogCapture log;
    CompositeMultiShape multi({{{{0, 0, 0}, {1, 0, 0}}}, {{{0, 0, 0}, {2, 0, 2}, {2, 0, 0}, {0, 0, 2}}}});
    multi.ProcessAsMultiShapes();
    EXPECT_TRUE(log.Contains("Shape 0 is left out: it has fewer than three points"));
    EXPECT_TRUE(log.Contains("Shape 1 is left out: its outline crosses itself"));
}

TEST(CompositeShapeTest, OutlineTests) {
    const CompositeShapeData outer(Square(0, 0, 10));
    const CompositeShapeData inner(Square(2, 2, 3));
    const CompositeShapeData crossing(Square(8, 8, 4));
    const CompositeShapeData apart(Square(20, 0, 2));
    const CompositeShapeData clockwiseOuter(Reversed(Square(0, 0, 10)));
    EXPECT_TRUE(outer.IsParentOf(inner));
    EXPECT_TRUE(clockwiseOuter.IsParentOf(inner));
    EXPECT_FALSE(inner.IsParentOf(outer));
    // The crossing square starts at (8, 8), inside the outer one, but reaches (12, 12). Testing a
    // single point would wrongly call it a child.
    EXPECT_FALSE(outer.IsParentOf(crossing)) << "its first point is inside, but edges cross";
    EXPECT_FALSE(outer.IsParentOf(apart));
    EXPECT_TRUE(outer.OverlapsPartially(crossing));
    EXPECT_FALSE(outer.OverlapsPartially(inner));

    // What is already known decides at once.
    CompositeShapeData known(Square(30, 0, 1));
    // Apart lies at x 20 to 22 and this square at x 30 to 31, so geometry alone would deny any
    // nesting. The recorded parent has to win, and it also rules out the reverse relation. The
    // list holds a pointer, so apart must outlive its use here.
    known.parents.push_back(&apart);
    EXPECT_TRUE(apart.IsParentOf(known));
    EXPECT_FALSE(known.IsParentOf(apart));

    // In the long outline the edge from (6, 6) to (4, 6) is cut at (5, 6) by the one from (5, 2)
    // to (5, 7), and neither touches point 0, so a check of the first edges would miss it. The
    // last outline visits (2, 2) twice without crossing, which is still valid.
    const struct {
        const char* what;
        std::vector<glm::vec3> points;
        bool valid;
    } outlines[] = {
        {"a triangle", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, true},
        {"a square", Square(0, 0, 1), true},
        {"a bow tie", {{0, 0, 0}, {2, 0, 2}, {2, 0, 0}, {0, 0, 2}}, false},
        {"a crossing far from point 0",
         {{0, 0, 0}, {6, 0, 0}, {6, 0, 6}, {4, 0, 6}, {4, 0, 2}, {5, 0, 2}, {5, 0, 7}, {0, 0, 7}},
         false},
        {"two points", {{0, 0, 0}, {1, 0, 0}}, false},
        {"an outline that only touches itself at a corner",
         {{0, 0, 0}, {4, 0, 0}, {2, 0, 2}, {4, 0, 4}, {0, 0, 4}, {2, 0, 2}},
         true},
    };
    for (const auto& o : outlines) {
        const CompositeShapeData data(o.points);
        EXPECT_EQ(data.IsValidShape, o.valid) << o.what;
        // Triangles exist exactly when the outline is valid, so an empty list also marks a
        // rejected outline.
        EXPECT_EQ(data.triangles.empty(), !o.valid) << o.what;
    }
}

TEST(CompositeShapeTest, ValidateHolesDropsEachHoleThatCrossesALaterOne) {
    const CompositeShapeData a({{1, 0, 1}, {4, 0, 1}, {4, 0, 2}, {1, 0, 2}});
    const CompositeShapeData b({{6, 0, 6}, {8, 0, 6}, {8, 0, 8}, {6, 0, 8}});
    const CompositeShapeData c({{2, 0, 0.5f}, {3, 0, 0.5f}, {3, 0, 3}, {2, 0, 3}});              // crosses a
    const CompositeShapeData d({{2.5f, 0, 2.5f}, {7, 0, 2.5f}, {7, 0, 2.8f}, {2.5f, 0, 2.8f}});  // crosses c
    CompositeShapeData region(Square(0, 0, 10));
    // The region keeps addresses, not copies, so the four holes must live as long as it uses them,
    // and the result below is compared by identity.
    region.holes = {&a, &b, &c, &d};
    region.ValidateHoles();
    // Hole a goes because of c, and c because of d. That c is dropped too does not bring a back:
    // each hole is judged against the later ones as listed, not against those that survive.
    EXPECT_EQ(region.holes, (std::vector<const CompositeShapeData*>{&b, &d}));
}

TEST(CompositeShapeTest, APrismHasFloorRoofAndWallsInItsFixedLayout) {
    CompositeMultiShape multi({{Square(0, 0, 2)}});
    // No separate processing call comes first, yet the vertices and triangles read below are
    // filled once the meshes have been requested.
    const auto meshes = multi.GetMeshesWithHeight(3.0f);
    ASSERT_EQ(meshes.size(), 1u);
    const eng::Mesh& mesh = *meshes[0];
    // Four floor points, then the same four raised by the height, so roof point k sits at index 4
    // + k.
    ASSERT_EQ(mesh.vertices().size(), 8u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(mesh.vertices()[k].position, multi.vertices[0][k]);
        EXPECT_EQ(mesh.vertices()[4 + k].position, multi.vertices[0][k] + glm::vec3(0, 3, 0));
    }
    const std::vector<int>& t = multi.triangles[0];
    ASSERT_EQ(t.size(), 6u);
    std::vector<std::uint32_t> expected(t.begin(), t.end());
    // The roof reuses the floor's triangles with each index shifted by the number of floor points,
    // in the same winding.
    for (const int i : t) expected.push_back(static_cast<std::uint32_t>(i + 4));
    // A floor edge from k to its next point gives the triangles (k, k + 4, next) and (next, k + 4,
    // next + 4), so edge 0-1 becomes 0, 4, 1 and 1, 4, 5. The last edge wraps to point 0, and its
    // second triangle is written 4, 0, 7, the same winding from another start. The comparison is
    // exact, so that order counts.
    expected.insert(expected.end(), {0, 4, 1, 1, 4, 5, 1, 5, 2, 2, 5, 6, 2, 6, 3, 3, 6, 7, 3, 7, 0, 4, 0, 7});
    EXPECT_EQ(mesh.indices(), expected);

    // Walls face away from the solid.
    const glm::vec3 centre(1, 1.5f, 1);
    // Six floor and six roof indices come first, so the walls begin at 12. The sign test works
    // because the box is convex and the centre lies inside it: an outward normal points the same
    // way as the line from the centre to the triangle's middle.
    for (std::size_t i = 12; i < mesh.indices().size(); i += 3) {
        const glm::vec3 a = mesh.vertices()[mesh.indices()[i]].position;
        const glm::vec3 b = mesh.vertices()[mesh.indices()[i + 1]].position;
        const glm::vec3 c = mesh.vertices()[mesh.indices()[i + 2]].position;
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - centre), 0.0f)
            << "triangle " << i / 3;
    }

    // The shape object is a temporary that is gone after this statement, so the meshes must stand
    // on their own.
    const auto flat = CompositeMultiShape({{Square(0, 0, 2)}}).GetMeshesWithHeight(0.0f);
    for (const eng::Vertex& v : flat[0]->vertices()) EXPECT_EQ(v.position.y, 0.0f) << "height 0: one plane";
}

TEST(CompositeShapeTest, WallsFollowEachRingOfARegionOnItsOwn) {
    CompositeMultiShape multi({{Square(0, 0, 10)}, {Square(3, 3, 4)}});
    const auto meshes = multi.GetMeshesWithHeight(1.0f);
    ASSERT_EQ(meshes.size(), 1u);
    const std::uint32_t n = 8;
    // The remainder removes the roof offset: index 13 is the roof copy of floor point 5, which
    // belongs to ring 1, the hole.
    const auto ringOf = [](std::uint32_t i) { return (i % n) < 4 ? 0 : 1; };
    std::set<std::pair<std::uint32_t, std::uint32_t>> walled;  // floor edges with a wall
    const auto& indices = meshes[0]->indices();
    // Floor and roof use equally many indices, so the walls start after twice the region's
    // triangle list. Each of the 8 edges then adds two triangles, which is 6 indices.
    const std::size_t wallStart = 2 * multi.triangles[0].size();
    ASSERT_EQ(indices.size() - wallStart, 6u * n);
    for (std::size_t i = wallStart; i < indices.size(); i += 3) {
        std::vector<std::uint32_t> floorCorners;
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(ringOf(indices[i + k]), ringOf(indices[i]))
                << "a wall joins two rings at triangle " << i / 3;
            if (indices[i + k] < n) floorCorners.push_back(indices[i + k]);
        }
        // Of an edge's two wall triangles one has two floor corners and the other has one, so each
        // edge is recorded once. Sorting the pair makes its direction irrelevant. std::minmax
        // returns references, so the pair has to be copied into the set within the same statement.
        if (floorCorners.size() == 2) walled.insert(std::minmax(floorCorners[0], floorCorners[1]));
    }
    std::set<std::pair<std::uint32_t, std::uint32_t>> edges;
    for (std::uint32_t ring = 0; ring < 2; ++ring) {
        // The remainder closes each ring on itself: the hole's last edge joins 7 to 4, not 7 to 8.
        for (std::uint32_t k = 0; k < 4; ++k) edges.insert(std::minmax(4 * ring + k, 4 * ring + (k + 1) % 4));
    }
    EXPECT_EQ(walled, edges) << "every edge of the hull and of the hole has its wall";

    // The hole's walls face into the hole, away from the solid around it.
    const glm::vec3 holeCentre(5, 0.5f, 5);
    // Skips the hull's four edges of 6 indices each. The expected sign is the reverse of the prism
    // test's, since the reference point now lies in the empty hole and not in the solid.
    for (std::size_t i = wallStart + 24; i < indices.size(); i += 3) {
        const glm::vec3 a = meshes[0]->vertices()[indices[i]].position;
        const glm::vec3 b = meshes[0]->vertices()[indices[i + 1]].position;
        const glm::vec3 c = meshes[0]->vertices()[indices[i + 2]].position;
        EXPECT_LT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - holeCentre), 0.0f);
    }
}

}  // namespace
