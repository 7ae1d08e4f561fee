// The triangulation kit: orientation and point order of polygons, the two plane predicates, ear
// clipping over many random simple polygons with holes (areas add up, no triangle crosses an
// edge or leaves the polygon, every point is used), and degenerate input that must end with a
// clear status, never a hang.
#include "engine/geometry/triangulate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/geometry/plane_tests.h"
#include "engine/geometry/polygon.h"

namespace {

using Ring = std::vector<glm::vec2>;

constexpr double kPi = 3.14159265358979323846;

// Twice the signed area of the triangle a, b, c: positive when it runs counter-clockwise, 0 when
// the points are collinear. (0, 0), (4, 0), (0, 4) gives 16 for an area of 8. Computed in doubles
// and without the kit's own predicates, so that the checks do not lean on the code under test.
double Orient(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Open segments that cross at one point inside both (touching and overlapping do not count).
bool ProperlyCross(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c, glm::dvec2 d) {
    // d1 and d2 tell on which sides of the line c-d the points a and b lie, d3 and d4 the same for
    // c and d against a-b. A point on the other line gives 0, which fails the strict comparisons
    // below, so touching is not crossing.
    const double d1 = Orient(c, d, a), d2 = Orient(c, d, b), d3 = Orient(a, b, c), d4 = Orient(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Counts the edges that a ray from p towards +x crosses; an odd number means inside, whichever way
// the ring runs. An empty ring contains nothing.
bool InsideRing(const Ring& ring, glm::dvec2 p) {
    bool inside = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const glm::dvec2 a(ring[i]), b(ring[j]);
        // One comparison of y is strict on both ends alike, so a corner at the ray's height is
        // counted with one rule for both its edges. Horizontal edges fail the first test, which
        // keeps the division away from 0.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

double DistanceToSegment(glm::dvec2 p, glm::dvec2 a, glm::dvec2 b) {
    const glm::dvec2 ab = b - a;
    // The position of the nearest point along the segment, clamped so that points beyond an end
    // measure to that end. The ends must differ, because the squared length is the divisor.
    const double t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0, 1.0);
    return glm::length(p - (a + t * ab));
}

// Checks every property of a proper triangulation of `hull` with `holes`; returns the first
// fault found, or "".
std::string FaultOf(const Ring& hull, const std::vector<Ring>& holes, const eng::Triangulation& result) {
    // Triangle indices refer to the polygon's stored points, where rings may have been reversed,
    // so the same polygon is built again here instead of indexing the caller's rings.
    const eng::Polygon polygon(hull, holes);
    const auto& points = polygon.points();
    if (result.status != eng::TriangulationStatus::Ok) return "status " + eng::EnumName(result.status);
    if (result.triangles.size() % 3 != 0) return "not whole triangles";
    std::vector<bool> used(points.size(), false);
    double area = 0.0;
    std::vector<std::pair<glm::dvec2, glm::dvec2>> edges;
    for (int ring = 0; ring < polygon.ringCount(); ++ring) {
        for (int k = 0; k < polygon.ringSize(ring); ++k) {
            const int a = polygon.ringStart(ring) + k;
            // The modulo joins the last point of a ring to its first, within that ring only.
            const int b = polygon.ringStart(ring) + (k + 1) % polygon.ringSize(ring);
            edges.emplace_back(points[static_cast<std::size_t>(a)], points[static_cast<std::size_t>(b)]);
        }
    }
    for (std::size_t t = 0; t < result.triangles.size(); t += 3) {
        glm::dvec2 corner[3];
        for (int k = 0; k < 3; ++k) {
            const int index = result.triangles[t + static_cast<std::size_t>(k)];
            if (index < 0 || index >= static_cast<int>(points.size())) return "index out of range";
            used[static_cast<std::size_t>(index)] = true;
            corner[k] = points[static_cast<std::size_t>(index)];
        }
        const double twice = Orient(corner[0], corner[1], corner[2]);
        // Also refuses triangles of no area, not only clockwise ones.
        if (twice <= 0.0) return "triangle " + std::to_string(t / 3) + " is not counter-clockwise";
        area += twice * 0.5;
        for (const auto& [a, b] : edges) {
            for (int k = 0; k < 3; ++k) {
                // Only proper crossings count, since triangle sides normally run along polygon
                // edges and meet them at corners.
                if (ProperlyCross(corner[k], corner[(k + 1) % 3], a, b))
                    return "triangle " + std::to_string(t / 3) + " crosses an edge";
            }
        }
        // With no side crossing an edge, the centre stands for the whole triangle: it must lie in
        // the hull and in none of the holes.
        const glm::dvec2 centre = (corner[0] + corner[1] + corner[2]) / 3.0;
        bool inside = InsideRing(hull, centre);
        for (const Ring& hole : holes) inside = inside && !InsideRing(hole, centre);
        if (!inside) return "triangle " + std::to_string(t / 3) + " lies outside the polygon";
    }
    // Callers pass rings in either direction, so the sizes are taken without their signs.
    double expected = std::fabs(eng::SignedArea(hull));
    for (const Ring& hole : holes) expected -= std::fabs(eng::SignedArea(hole));
    // All triangles lie inside by now, so a sum that is too large points to overlaps and one that
    // is too small to gaps. The tolerance is relative to the expected area.
    if (std::fabs(area - expected) > 1e-4 * expected)
        return "area " + std::to_string(area) + " instead of " + std::to_string(expected);
    for (std::size_t i = 0; i < used.size(); ++i) {
        if (!used[i]) return "point " + std::to_string(i) + " unused";
    }
    return "";
}

// A star around the origin: sorted angles, radii between rMin and rMax.
Ring Star(std::mt19937& rng, int n, double rMin, double rMax, glm::dvec2 centre = {0, 0}) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> angles;
    // Each angle stays within 10 to 90 percent of its own slot, so the angles increase and the
    // outline cannot cross itself. With n = 3 a slot is 120 degrees and the first point lies
    // between 12 and 108.
    for (int i = 0; i < n; ++i) angles.push_back((i + 0.1 + 0.8 * unit(rng)) * 2.0 * kPi / n);
    Ring ring;
    for (const double angle : angles) {
        const double r = rMin + (rMax - rMin) * unit(rng);
        ring.emplace_back(centre.x + r * std::cos(angle), centre.y + r * std::sin(angle));
    }
    return ring;
}

// Random points made a simple polygon by undoing crossings (each undo shortens the outline).
Ring Untangled(std::mt19937& rng, int n) {
    std::uniform_real_distribution<float> coordinate(-10.0f, 10.0f);
    Ring ring;
    for (int i = 0; i < n; ++i) ring.emplace_back(coordinate(rng), coordinate(rng));
    // The scan starts again after each undo, because a reversal changes the edges already
    // compared. It ends because the outline gets shorter each time and n points have only finitely
    // many orders.
    for (bool changed = true; changed;) {
        changed = false;
        for (int i = 0; i < n && !changed; ++i) {
            for (int j = i + 2; j < n && !changed; ++j) {
                // The first and the last edge share point 0, so they are neighbours, like i and i
                // + 1, which the start of j already leaves out.
                if (i == 0 && j == n - 1) continue;
                if (ProperlyCross(ring[static_cast<std::size_t>(i)], ring[static_cast<std::size_t>(i + 1)],
                                  ring[static_cast<std::size_t>(j)],
                                  ring[static_cast<std::size_t>((j + 1) % n)])) {
                    // Reversing points i + 1 to j replaces the edges (i, i + 1) and (j, j + 1) by
                    // (i, j) and (i + 1, j + 1). With i = 0 and j = 2, the order 0 1 2 3 becomes 0
                    // 2 1 3.
                    std::reverse(ring.begin() + i + 1, ring.begin() + j + 1);
                    changed = true;
                }
            }
        }
    }
    return ring;
}

// Up to `count` small star holes, each well inside the hull and apart from the others.
std::vector<Ring> HolesIn(std::mt19937& rng, const Ring& hull, int count, double size) {
    glm::dvec2 low(1e30), high(-1e30);
    for (const glm::vec2& p : hull) {
        low = glm::min(low, glm::dvec2(p));
        high = glm::max(high, glm::dvec2(p));
    }
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Ring> holes;
    std::vector<std::pair<glm::dvec2, double>> placed;
    // The number of attempts is bounded, so a narrow hull may get fewer holes than asked for, or
    // none. Callers that need them have to check the count.
    for (int attempt = 0; attempt < 40 * count && static_cast<int>(holes.size()) < count; ++attempt) {
        const glm::dvec2 centre(low.x + (high.x - low.x) * unit(rng), low.y + (high.y - low.y) * unit(rng));
        const double radius = size * (0.3 + 0.7 * unit(rng));
        if (!InsideRing(hull, centre)) continue;
        bool room = true;
        for (std::size_t i = 0; i < hull.size() && room; ++i) {
            // The centre is inside the hull and more than 1.1 radii from every edge, so the whole
            // circle around the hole fits with a margin.
            room = DistanceToSegment(centre, hull[i], hull[(i + 1) % hull.size()]) > radius * 1.1;
        }
        for (const auto& [other, otherRadius] : placed)
            room = room && glm::distance(centre, other) > (radius + otherRadius) * 1.1;
        if (!room) continue;
        placed.emplace_back(centre, radius);
        std::uniform_int_distribution<int> corners(3, 10);
        // No point of the star lies further from the centre than radius, so the circle tested
        // above bounds it.
        holes.push_back(Star(rng, corners(rng), radius * 0.4, radius, centre));
        // About half of the holes run the other way, so that Polygon has to turn some of them.
        if (unit(rng) < 0.5) std::reverse(holes.back().begin(), holes.back().end());
    }
    return holes;
}

TEST(TriangulateTest, PolygonStoresTheHullCounterClockwiseAndHolesClockwiseInTheOrderGiven) {
    const Ring clockwiseSquare = {{0, 0}, {0, 4}, {4, 4}, {4, 0}};
    const Ring counterClockwiseHole = {{1, 1}, {2, 1}, {2, 2}};
    const Ring clockwiseHole = {{3, 3}, {3, 3.5f}, {3.5f, 3}};
    const eng::Polygon polygon(clockwiseSquare, {counterClockwiseHole, clockwiseHole});
    // Reversing a ring moves its first point to the end: the hull given from (0, 0) now starts at
    // (4, 0).
    const std::vector<glm::vec2> expected = {{4, 0}, {4, 4},    {0, 4},   {0, 0},  // reversed
                                             {2, 2}, {2, 1},    {1, 1},            // reversed
                                             {3, 3}, {3, 3.5f}, {3.5f, 3}};        // as given
    EXPECT_EQ(polygon.points(), expected);
    ASSERT_EQ(polygon.ringCount(), 3);
    EXPECT_EQ(polygon.ringStart(1), 4);
    EXPECT_EQ(polygon.ringSize(1), 3);
    // The rings lie one after the other: 4 hull points and 3 of the first hole put the second hole
    // at 7.
    EXPECT_EQ(polygon.ringStart(2), 7);
    EXPECT_EQ(polygon.holeCount(), 2);
    // The sign follows the direction of the points as passed in: 4 x 4 taken clockwise is -16.
    EXPECT_DOUBLE_EQ(eng::SignedArea(clockwiseSquare), -16.0);
}

TEST(TriangulateTest, PointInTriangleIsInclusiveOfEdgesAndCorners) {
    const glm::vec2 a(0, 0), b(4, 0), c(0, 4);
    // The hypotenuse is the line x + y = 4, so (2, 2) is on it and inside, while (2.1, 2.1) sums
    // to 4.2 and is outside.
    const struct {
        glm::vec2 p;
        bool inside;
    } cases[] = {
        {{1, 1}, true},       {{0, 0}, true},
        {{4, 0}, true},       {{2, 2}, true},  // inside, corners, hypotenuse
        {{2, 0}, true},       {{2.1f, 2.1f}, false},
        {{-0.01f, 1}, false}, {{5, 5}, false},
    };
    for (const auto& c0 : cases) {
        EXPECT_EQ(eng::PointInTriangle(c0.p, a, b, c), c0.inside) << c0.p.x << ", " << c0.p.y;
        EXPECT_EQ(eng::PointInTriangle(c0.p, a, c, b), c0.inside) << "clockwise " << c0.p.x << ", " << c0.p.y;
    }
    // The point equals a corner here, but a triangle without area contains nothing, not even its
    // own corners.
    EXPECT_FALSE(eng::PointInTriangle({1, 1}, {0, 0}, {1, 1}, {2, 2})) << "a triangle of no area";
}

TEST(TriangulateTest, SegmentsIntersectOnlyWhereTheyCrossInsideBoth) {
    const struct {
        const char* what;
        glm::vec2 a, b, c, d;
        bool crosses;
    } cases[] = {
        {"an X", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true},
        {"a T that stops short", {0, 0}, {2, 0}, {1, 1}, {1, 0.1f}, false},
        {"touching at an end point", {0, 0}, {2, 0}, {1, 1}, {1, 0}, false},
        {"sharing an end point", {0, 0}, {2, 0}, {2, 0}, {3, 3}, false},
        {"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false},
        {"collinear and overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false},
        {"apart", {0, 0}, {1, 0}, {2, 1}, {3, -1}, false},
        {"starting on the other", {1, 0}, {1, 2}, {0, 0}, {2, 0}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(eng::SegmentsIntersect(c.a, c.b, c.c, c.d), c.crosses) << c.what;
        // The answer must not depend on which segment comes first.
        EXPECT_EQ(eng::SegmentsIntersect(c.c, c.d, c.a, c.b), c.crosses) << c.what << ", swapped";
    }
}

TEST(TriangulateTest, RandomSimplePolygonsWithHolesTriangulateProperly) {
    // A fixed seed repeats the same polygons from run to run, so the index in a failure message
    // leads back to the same shape. Another standard library may draw different ones from its
    // distributions.
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> corners(3, 60);
    std::uniform_int_distribution<int> holeCount(0, 8);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int withHoles = 0;
    for (int i = 0; i < 1500; ++i) {
        const int n = corners(rng);
        // Three kinds take turns: nearly round stars with radii from 0.85 to 1, spiky ones from
        // 0.25 to 1, and untangled random points, at most 30 of them.
        Ring hull =
            i % 3 == 2 ? Untangled(rng, std::min(n, 30)) : Star(rng, n, i % 3 == 0 ? 0.85 : 0.25, 1.0);
        // Stars are made with radius 1 and Untangled works between -10 and 10. Scaling comes
        // before HolesIn, whose sizes are meant for the larger outline.
        if (i % 3 != 2) {
            for (glm::vec2& p : hull) p *= 10.0f;
        }
        if (unit(rng) < 0.5) std::reverse(hull.begin(), hull.end());
        const std::vector<Ring> holes = HolesIn(rng, hull, holeCount(rng), i % 3 == 0 ? 2.5 : 1.0);
        withHoles += holes.empty() ? 0 : 1;
        const eng::Triangulation result = eng::TriangulateWithStatus(eng::Polygon(hull, holes));
        const std::string fault = FaultOf(hull, holes, result);
        ASSERT_EQ(fault, "") << "polygon " << i << " with " << hull.size() << " points and " << holes.size()
                             << " holes";
    }
    // HolesIn may return nothing, so this makes sure that the run did not pass on plain outlines
    // alone.
    EXPECT_GT(withHoles, 500);
}

TEST(TriangulateTest, ALargeOutlineWithManyHolesTriangulatesProperly) {
    std::mt19937 rng(7);
    const Ring hull = Star(rng, 1000, 90.0, 100.0);
    const std::vector<Ring> holes = HolesIn(rng, hull, 20, 12.0);
    // Guards the test itself: with fewer holes placed it would no longer test what its name says.
    ASSERT_EQ(holes.size(), 20u);
    EXPECT_EQ(FaultOf(hull, holes, eng::TriangulateWithStatus(eng::Polygon(hull, holes))), "");
}

TEST(TriangulateTest, DegenerateInputEndsWithAClearResult) {
    const float nan = std::nanf("");
    // Expected areas are the hull less the holes that count. The hole touching the hull's edge has
    // base 2 and height 2, so 16 - 2 = 14; the two touching holes take 2 each from 6 x 4, leaving
    // 20. Holes with no area or only two points are skipped and leave the full 16.
    const struct {
        const char* what;
        Ring hull;
        std::vector<Ring> holes;
        std::optional<eng::TriangulationStatus> status;  // none: any
        double area;                                     // < 0: any (input that is not a polygon)
        int skippedHoles;
    } cases[] = {
        {"no points", {}, {}, eng::TriangulationStatus::TooFewPoints, 0, 0},
        {"two points", {{0, 0}, {1, 0}}, {}, eng::TriangulationStatus::TooFewPoints, 0, 0},
        {"one point four times",
         {{1, 1}, {1, 1}, {1, 1}, {1, 1}},
         {},
         eng::TriangulationStatus::TooFewPoints,
         0,
         0},
        {"collinear points", {{0, 0}, {1, 1}, {3, 3}, {2, 2}}, {}, eng::TriangulationStatus::ZeroArea, 0, 0},
        {"a point that is not a number",
         {{0, 0}, {1, 0}, {nan, 1}},
         {},
         eng::TriangulationStatus::NotFinite,
         0,
         0},
        {"repeated points",
         {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}},
         {},
         eng::TriangulationStatus::Ok,
         1,
         0},
        {"points on straight edges",
         {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}},
         {},
         eng::TriangulationStatus::Ok,
         4,
         0},
        {"a hole of no area",
         {{0, 0}, {4, 0}, {4, 4}, {0, 4}},
         {{{1, 1}, {2, 2}, {3, 3}}},
         eng::TriangulationStatus::Ok,
         16,
         1},
        {"a hole of two points",
         {{0, 0}, {4, 0}, {4, 4}, {0, 4}},
         {{{1, 1}, {2, 2}}},
         eng::TriangulationStatus::Ok,
         16,
         1},
        {"a hole touching the hull's edge",
         {{0, 0}, {4, 0}, {4, 4}, {0, 4}},
         {{{2, 1}, {4, 2}, {2, 3}}},
         eng::TriangulationStatus::Ok,
         14,
         0},
        {"a hole touching a hull corner",
         {{0, 0}, {4, 0}, {4, 4}, {0, 4}},
         {{{2, 2}, {4, 4}, {2, 3}}},
         eng::TriangulationStatus::Ok,
         15,
         0},
        {"two holes touching at a corner",
         {{0, 0}, {6, 0}, {6, 4}, {0, 4}},
         {{{1, 1}, {3, 2}, {1, 3}}, {{3, 2}, {5, 1}, {5, 3}}},
         eng::TriangulationStatus::Ok,
         20,
         0},
        {"a hole sharing a hull edge",
         {{0, 0}, {4, 0}, {4, 4}, {0, 4}},
         {{{2, 1}, {4, 1}, {4, 3}, {2, 3}}},
         eng::TriangulationStatus::Ok,
         12,
         0},
        {"a hole outside the hull",
         {{0, 0}, {4, 0}, {4, 4}, {0, 4}},
         {{{6, 1}, {7, 1}, {7, 2}}},
         eng::TriangulationStatus::NotSimple,
         -1,
         1},
        // Crossings are not searched for up front: the clipper may find ears all the same.
        {"an outline crossing itself", {{0, 0}, {4, 4}, {4, 0}, {0, 3}}, {}, std::nullopt, -1, 0},
        {"a huge square",
         {{-1e6f, -1e6f}, {1e6f, -1e6f}, {1e6f, 1e6f}, {-1e6f, 1e6f}},
         {},
         eng::TriangulationStatus::Ok,
         4e12,
         0},
        {"a tiny triangle", {{0, 0}, {1e-4f, 0}, {0, 1e-4f}}, {}, eng::TriangulationStatus::Ok, 0.5e-8, 0},
    };
    for (const auto& c : cases) {
        const eng::Polygon polygon(c.hull, c.holes);
        const eng::Triangulation result = eng::TriangulateWithStatus(polygon);
        // The status is compared by name so that a failure prints a word instead of a number.
        if (c.status) {
            EXPECT_EQ(eng::EnumName(result.status), eng::EnumName(*c.status)) << c.what;
        }
        EXPECT_EQ(result.skippedHoles, c.skippedHoles) << c.what;
        ASSERT_EQ(result.triangles.size() % 3, 0u) << c.what;
        double area = 0.0;
        for (std::size_t t = 0; t < result.triangles.size(); t += 3) {
            for (int k = 0; k < 3; ++k) {
                const int index = result.triangles[t + static_cast<std::size_t>(k)];
                // An assertion rather than an expectation, because the indices are used to read
                // the points just below.
                ASSERT_TRUE(index >= 0 && index < static_cast<int>(polygon.points().size())) << c.what;
            }
            const auto& p = polygon.points();
            // The sum is signed, so a clockwise triangle would lower it and show up as a wrong
            // area.
            area += 0.5 * Orient(p[static_cast<std::size_t>(result.triangles[t])],
                                 p[static_cast<std::size_t>(result.triangles[t + 1])],
                                 p[static_cast<std::size_t>(result.triangles[t + 2])]);
        }
        if (c.area >= 0) {
            // The tolerance is relative for areas above 1, as the huge square with 4e12 needs, and
            // a fixed 1e-5 below that.
            EXPECT_NEAR(area, c.area, 1e-5 * std::max(1.0, c.area)) << c.what;
        }
    }
}

}  // namespace
