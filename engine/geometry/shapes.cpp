/*
 * Generates the vertices and triangles of four solids: rounded box, lathe, bevelled cylinder and
 * extrusion. Each generator first runs its own check, which throws std::invalid_argument, so the
 * maths after it can rely on nonzero lengths and bounded rounds. Vertices go in first, complete
 * with normals, because the triangle helpers read those normals to decide which way a face winds.
 * The cylinder is only a profile handed to the lathe, while the extrusion builds its own walls and
 * takes its caps from the polygon triangulation.
 */
#include "engine/geometry/shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/geometry/plane_tests.h"
#include "engine/geometry/polygon.h"
#include "engine/geometry/triangulate.h"

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;
// Bounds the size of a mesh: a rounded box has 6 * (2 * segments + 2)^2 vertices, which is 26136
// at 32 segments.
constexpr int kMaxSegments = 32;
constexpr int kMaxSides = 256;

// The first word of `reason` matters: shape_mesh.cpp takes it as the name of the field at fault,
// mapping "diameter" to size and "bevel" to radius. A new message must start with a field name or
// get a mapping there.
void Require(bool ok, const std::string& reason) {
    if (!ok) throw std::invalid_argument(reason);
}

bool Finite(glm::vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Appends a triangle facing along `outward` (a hint, e.g. the corners' normals summed), and
// drops one of no area (two corners on one point, as where a lathe ring meets the axis).
void AddTriangle(ShapeGeometry& g, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const glm::vec3 pa = g.vertices[a].position;
    const glm::vec3 face = glm::cross(g.vertices[b].position - pa, g.vertices[c].position - pa);
    const float scale = glm::length(g.vertices[b].position - pa) + glm::length(g.vertices[c].position - pa);
    // The cross product grows with the square of the size, so the threshold does too, and a tiny
    // but well-shaped triangle survives. Legs of 0.001 at a right angle give 1e-6 against a
    // threshold of 4e-13.
    if (glm::length(face) <= 1e-7f * scale * scale) return;
    const glm::vec3 outward = g.vertices[a].normal + g.vertices[b].normal + g.vertices[c].normal;
    // Swapping two corners reverses the winding, so callers may pass corners in either order as
    // long as the normals point outwards.
    if (glm::dot(face, outward) < 0.0f) std::swap(b, c);
    g.indices.insert(g.indices.end(), {a, b, c});
}

// The quad a0 a1 b1 b0 as two triangles.
void AddQuad(ShapeGeometry& g, std::uint32_t a0, std::uint32_t a1, std::uint32_t b0, std::uint32_t b1) {
    // Both halves share the diagonal a1-b0 and are tested separately. When a0 and a1 coincide, as
    // on a lathe's axis, the first half is dropped and the second still closes the surface.
    AddTriangle(g, a0, b0, a1);
    AddTriangle(g, a1, b0, b1);
}

// Appends at the end of the list. The generators below work out indices from this order instead of
// keeping the returned one, so adding a vertex in the middle of a grid or ring would shift every
// face after it.
std::uint32_t AddVertex(ShapeGeometry& g, glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
    Vertex v;
    v.position = position;
    v.normal = normal;
    v.uv = uv;
    g.vertices.push_back(v);
    return static_cast<std::uint32_t>(g.vertices.size() - 1);
}

// Where the grid lines of one box face cross an axis of half-extent `half`: the round's steps
// spaced so that, once pushed onto the round, they are even in angle (tan of 0..45 degrees: a
// face carries half of each edge's round, its neighbour the other half).
std::vector<float> RoundedAxis(float half, float radius, int segments) {
    // Without a round there are just the two ends, which makes each box face a single quad.
    if (radius <= 0.0f) return {-half, half};
    std::vector<float> at;
    const float inner = half - radius;
    // Runs from -half up to -inner, and the next loop from inner to half, giving 2 * (segments +
    // 1) ascending values. For half 0.5, radius 0.1 and 2 segments they are -0.5, -0.4414, -0.4,
    // 0.4, 0.4414 and 0.5.
    for (int k = segments; k >= 0; --k) at.push_back(-inner - radius * std::tan(0.25f * kPi * k / segments));
    for (int k = 0; k <= segments; ++k) at.push_back(inner + radius * std::tan(0.25f * kPi * k / segments));
    return at;
}

// Degrees between two unit directions.
float AngleBetween(glm::vec2 a, glm::vec2 b) {
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN;
    // the clamp prevents that.
    return std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)) * 180.0f / kPi;
}

void CheckSmoothAngle(float smoothAngle) {
    Require(std::isfinite(smoothAngle) && smoothAngle >= 0.0f && smoothAngle <= 180.0f,
            "smoothAngle must be from 0 to 180 degrees");
}

void CheckSegments(int segments) {
    Require(segments >= 1 && segments <= kMaxSegments,
            "segments must be from 1 to " + std::to_string(kMaxSegments));
}

void CheckSides(int sides) {
    Require(sides >= 3 && sides <= kMaxSides, "sides must be from 3 to " + std::to_string(kMaxSides));
}

}  // namespace

void CheckRoundedBox(glm::vec3 size, float radius, int segments) {
    Require(std::isfinite(size.x) && std::isfinite(size.y) && std::isfinite(size.z) && size.x > 0.0f &&
                size.y > 0.0f && size.z > 0.0f,
            "size must be more than 0 on every axis");
    const glm::vec3 half = 0.5f * size;
    const float smallestHalf = std::min({half.x, half.y, half.z});
    // The limit itself is refused, so a flat middle is left on every face and the two inner grid
    // lines stay apart.
    Require(
        std::isfinite(radius) && radius >= 0.0f && radius < smallestHalf,
        "radius must be from 0 to less than half the smallest side (" + std::to_string(smallestHalf) + ")");
    // A radius of 0 never reads `segments`, so any value is accepted then.
    if (radius > 0.0f) CheckSegments(segments);
}

ShapeGeometry RoundedBox(glm::vec3 size, float radius, int segments) {
    CheckRoundedBox(size, radius, segments);
    const glm::vec3 half = 0.5f * size;
    ShapeGeometry g;
    const glm::vec3 inner = half - glm::vec3(radius);
    // Each axis gives two opposite faces, with u and v as the other two axes. Every face has its
    // own vertices, even where it meets its neighbour, which keeps the edges crisp when the radius
    // is 0.
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        const std::vector<float> us = RoundedAxis(half[u], radius, segments);
        const std::vector<float> vs = RoundedAxis(half[v], radius, segments);
        for (const float sign : {-1.0f, 1.0f}) {
            glm::vec3 faceNormal(0.0f);
            faceNormal[axis] = sign;
            const auto first = static_cast<std::uint32_t>(g.vertices.size());
            for (std::size_t i = 0; i < us.size(); ++i) {
                for (std::size_t j = 0; j < vs.size(); ++j) {
                    glm::vec3 p;
                    p[axis] = sign * half[axis];
                    p[u] = us[i];
                    p[v] = vs[j];
                    // `core` is the nearest point of the box shrunk by the radius, and the vertex
                    // is moved to exactly `radius` from it. With half 0.5 and radius 0.1, (0.5,
                    // 0.4414, 0.4) has core (0.4, 0.4, 0.4) and lands at about (0.492, 0.438,
                    // 0.4), its normal tilted by 22.5 degrees. On the flat middle the point stays
                    // where it is.
                    const glm::vec3 core = glm::clamp(p, -inner, inner);
                    const glm::vec3 out = p - core;
                    const float length = glm::length(out);
                    glm::vec3 normal = faceNormal;
                    glm::vec3 position = p;
                    // With a radius of 0 the core is the point itself, so there is no direction to
                    // normalise and the face normal stands.
                    if (radius > 0.0f && length > 0.0f) {
                        normal = out / length;
                        position = core + radius * normal;
                    }
                    // Counts grid steps, not distance, so a narrow strip of the round takes as
                    // much of the texture as the wide flat middle.
                    const glm::vec2 uv(static_cast<float>(i) / static_cast<float>(us.size() - 1),
                                       static_cast<float>(j) / static_cast<float>(vs.size() - 1));
                    AddVertex(g, position, normal, uv);
                }
            }
            const auto columns = static_cast<std::uint32_t>(vs.size());
            for (std::uint32_t i = 0; i + 1 < us.size(); ++i) {
                for (std::uint32_t j = 0; j + 1 < columns; ++j) {
                    // Vertices were added with j running fastest, so the next i is `columns`
                    // further on.
                    const std::uint32_t a = first + i * columns + j;
                    AddQuad(g, a, a + 1, a + columns, a + columns + 1);
                }
            }
        }
    }
    return g;
}

void CheckLathe(const std::vector<glm::vec2>& profile, int sides, float smoothAngle) {
    Require(profile.size() >= 2, "profile needs at least 2 points");
    for (std::size_t i = 0; i < profile.size(); ++i) {
        Require(Finite(profile[i]) && profile[i].x >= 0.0f,
                "profile point " + std::to_string(i) + " must be finite with a radius of 0 or more");
        if (i > 0) {
            // A repeated point would make a segment of zero length, whose normal cannot be
            // normalised.
            Require(glm::length(profile[i] - profile[i - 1]) > 1e-6f,
                    "profile point " + std::to_string(i) + " repeats the one before it");
        }
    }
    CheckSides(sides);
    CheckSmoothAngle(smoothAngle);
}

ShapeGeometry Lathe(const std::vector<glm::vec2>& profile, int sides, float smoothAngle) {
    CheckLathe(profile, sides, smoothAngle);
    // Outward normal of each profile segment, in (radius, height).
    std::vector<glm::vec2> segmentNormals;
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const glm::vec2 d = profile[i + 1] - profile[i];
        // Points outwards only when the profile runs from the bottom up: a rising wall (0, 1)
        // gives (1, 0), and a base running out from the axis (1, 0) gives (0, -1). A profile
        // listed downwards would turn the normals, and with them the faces, inwards.
        segmentNormals.push_back(glm::normalize(glm::vec2(d.y, -d.x)));
    }
    // Each profile point gives one ring (smooth) or two (a crisp corner: the segment below ends
    // on the first, the one above starts on the second).
    struct Ring {
        glm::vec2 point;
        glm::vec2 normal;
        float v;
    };
    std::vector<Ring> rings;
    std::vector<std::size_t> below(profile.size());  // the ring each point's lower segment ends on
    std::vector<std::size_t> above(profile.size());  // the ring its upper segment starts on
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const float v = static_cast<float>(i) / static_cast<float>(profile.size() - 1);
        // The two end points touch a single segment, so they take its normal and one ring serves
        // as both `below` and `above`.
        if (i == 0 || i + 1 == profile.size()) {
            rings.push_back({profile[i], segmentNormals[i == 0 ? 0 : i - 1], v});
            below[i] = above[i] = rings.size() - 1;
            continue;
        }
        const glm::vec2 n0 = segmentNormals[i - 1];
        const glm::vec2 n1 = segmentNormals[i];
        if (AngleBetween(n0, n1) <= smoothAngle) {
            rings.push_back({profile[i], glm::normalize(n0 + n1), v});
            below[i] = above[i] = rings.size() - 1;
        } else {
            // Two rings at the same place let each segment keep its own normal, which is what
            // makes the corner look crisp.
            rings.push_back({profile[i], n0, v});
            below[i] = rings.size() - 1;
            rings.push_back({profile[i], n1, v});
            above[i] = rings.size() - 1;
        }
    }

    ShapeGeometry g;
    const auto n = static_cast<std::uint32_t>(sides);
    // Every ring adds exactly n vertices, including one of radius 0, so ring r starts at index r *
    // n.
    for (const Ring& ring : rings) {
        for (std::uint32_t k = 0; k < n; ++k) {
            const float angle = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(n);
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            AddVertex(g, {ring.point.x * c, ring.point.y, ring.point.x * s},
                      glm::normalize(glm::vec3(ring.normal.x * c, ring.normal.y, ring.normal.x * s)),
                      {static_cast<float>(k) / static_cast<float>(n), ring.v});
        }
    }
    // Joins the upper ring of one point to the lower ring of the next. The two rings of a crisp
    // corner are never joined to each other, as there is no surface between them.
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const auto a = static_cast<std::uint32_t>(above[i]) * n;
        const auto b = static_cast<std::uint32_t>(below[i + 1]) * n;
        for (std::uint32_t k = 0; k < n; ++k) {
            // The last quad wraps round to the ring's first vertex, so the seam has no duplicate
            // vertices.
            const std::uint32_t k1 = (k + 1) % n;
            AddQuad(g, a + k, a + k1, b + k, b + k1);
        }
    }
    return g;
}

void CheckBevelledCylinder(float diameter, float height, float bevel, int sides, int segments) {
    Require(std::isfinite(diameter) && diameter > 0.0f, "diameter must be more than 0");
    Require(std::isfinite(height) && height > 0.0f, "height must be more than 0");
    const float radius = 0.5f * diameter;
    // Keeps a flat disc on both ends and a straight wall between the bevels. A diameter of 1 with
    // a height of 0.4 allows a bevel below 0.2.
    const float limit = std::min(radius, 0.5f * height);
    Require(std::isfinite(bevel) && bevel >= 0.0f && bevel < limit,
            "bevel must be from 0 to less than the smaller of radius and half the height (" +
                std::to_string(limit) + ")");
    CheckSides(sides);
    if (bevel > 0.0f) CheckSegments(segments);
}

ShapeGeometry BevelledCylinder(float diameter, float height, float bevel, int sides, int segments) {
    CheckBevelledCylinder(diameter, height, bevel, sides, segments);
    const float radius = 0.5f * diameter;
    const float bottom = -0.5f * height;
    const float top = 0.5f * height;
    // The profile starts and ends on the axis, which closes the solid with its two end discs, and
    // runs upwards as the lathe's normals require.
    std::vector<glm::vec2> profile{{0.0f, bottom}};
    if (bevel > 0.0f) {
        for (int k = 0; k <= segments; ++k) {
            // A quarter circle from -90 to 0 degrees, from (radius - bevel, bottom) to (radius,
            // bottom + bevel). The next loop does 0 to 90 degrees at the top, and the segment
            // between the two arcs is the side wall.
            const float a = -0.5f * kPi + 0.5f * kPi * static_cast<float>(k) / static_cast<float>(segments);
            profile.push_back({radius - bevel + bevel * std::cos(a), bottom + bevel + bevel * std::sin(a)});
        }
        for (int k = 0; k <= segments; ++k) {
            const float a = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(segments);
            profile.push_back({radius - bevel + bevel * std::cos(a), top - bevel + bevel * std::sin(a)});
        }
    } else {
        profile.push_back({radius, bottom});
        profile.push_back({radius, top});
    }
    profile.push_back({0.0f, top});
    // The bevel's steps turn by 90 / segments degrees at most; the bare rims by 90.
    return Lathe(profile, sides, 60.0f);
}

void CheckExtrusion(const std::vector<glm::vec2>& outlineIn, float height, float bevel, int segments,
                    float smoothAngle) {
    Require(outlineIn.size() >= 3, "outline needs at least 3 points");
    const std::size_t n = outlineIn.size();
    for (std::size_t i = 0; i < n; ++i) {
        Require(Finite(outlineIn[i]), "outline point " + std::to_string(i) + " is not finite");
        // The modulo includes the closing edge, so an outline that repeats its first point at the
        // end is refused.
        Require(glm::length(outlineIn[(i + 1) % n] - outlineIn[i]) > 1e-6f,
                "outline point " + std::to_string((i + 1) % n) + " repeats the one before it");
    }
    for (std::size_t i = 0; i < n; ++i) {
        // Starts two edges on, since neighbouring edges share a point. This also keeps i + 1
        // within the outline without a modulo.
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j + 1 == n) continue;  // the closing edge meets edge 0 at point 0
            Require(!SegmentsIntersect(outlineIn[i], outlineIn[i + 1], outlineIn[j], outlineIn[(j + 1) % n]),
                    "outline crosses itself (edges " + std::to_string(i) + " and " + std::to_string(j) + ")");
        }
    }
    const double area = SignedArea(outlineIn);
    // Without an area there is no orientation, and the generator needs its sign to tell inside
    // from outside.
    Require(std::abs(area) > 1e-9, "outline has no area");
    Require(std::isfinite(height) && height > 0.0f, "height must be more than 0");
    float shortest = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < n; ++i)
        shortest = std::min(shortest, glm::length(outlineIn[(i + 1) % n] - outlineIn[i]));
    // Half the height keeps the bottom and top bevels apart. At square corners the inset shortens
    // an edge by the bevel at both ends, so 40 % leaves at least a fifth of it. A height of 1 with
    // a shortest edge of 0.5 gives a limit of 0.2.
    const float limit = std::min(0.5f * height, 0.4f * shortest);
    Require(std::isfinite(bevel) && bevel >= 0.0f && bevel < limit,
            "bevel must be from 0 to less than half the height and 40 % of the shortest outline edge (" +
                std::to_string(limit) + ")");
    if (bevel > 0.0f) CheckSegments(segments);
    CheckSmoothAngle(smoothAngle);
}

ShapeGeometry Extrusion(const std::vector<glm::vec2>& outlineIn, float height, float bevel, int segments,
                        float smoothAngle) {
    CheckExtrusion(outlineIn, height, bevel, segments, smoothAngle);
    const std::size_t n = outlineIn.size();
    const double area = SignedArea(outlineIn);
    // Counter-clockwise seen from above (x right, z up), so edge normals (d.y, -d.x) point out.
    std::vector<glm::vec2> outline = outlineIn;
    // From here on point indices refer to this reordered copy, not to the caller's list.
    if (area < 0.0) std::reverse(outline.begin(), outline.end());
    std::vector<glm::vec2> edgeNormals(n);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 d = outline[(i + 1) % n] - outline[i];
        edgeNormals[i] = glm::normalize(glm::vec2(d.y, -d.x));
    }
    // Columns: each point gives one (smooth) or two (crisp: one normal per edge). `miter` moves
    // the point inwards by one unit of inset along both of its edges.
    struct Column {
        std::size_t point;
        glm::vec2 normal;
    };
    std::vector<Column> columns;
    std::vector<glm::vec2> miter(n);
    std::vector<std::size_t> firstColumn(n);
    std::vector<std::size_t> lastColumn(n);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 n0 = edgeNormals[(i + n - 1) % n];
        const glm::vec2 n1 = edgeNormals[i];
        // Has a dot product of 1 with both normals, so subtracting inset * miter moves both edges
        // in by exactly `inset`. Normals (0, -1) and (1, 0) give (1, -1), and two equal normals
        // give that normal back.
        miter[i] = (n0 + n1) / (1.0f + glm::dot(n0, n1));
        // The edge arriving at a point ends on its first column and the edge leaving it starts on
        // its last; at a smooth point both are the same column.
        firstColumn[i] = columns.size();
        if (AngleBetween(n0, n1) <= smoothAngle) {
            columns.push_back({i, glm::normalize(n0 + n1)});
        } else {
            columns.push_back({i, n0});
            columns.push_back({i, n1});
        }
        lastColumn[i] = columns.size() - 1;
    }

    // Rings from the bottom up: `turn` runs from 0 (facing down) over 90 (facing out) to 180
    // (facing up) degrees round the bevel.
    std::vector<float> turns;
    // Both quarter turns include 90 degrees, so the straight wall lies between two rings of its
    // own. Without a bevel only those two rings remain.
    if (bevel > 0.0f) {
        for (int k = 0; k <= segments; ++k)
            turns.push_back(90.0f * static_cast<float>(k) / static_cast<float>(segments));
        for (int k = 0; k <= segments; ++k)
            turns.push_back(90.0f + 90.0f * static_cast<float>(k) / static_cast<float>(segments));
    } else {
        turns = {90.0f, 90.0f};
    }
    ShapeGeometry g;
    const auto m = static_cast<std::uint32_t>(columns.size());
    for (std::size_t r = 0; r < turns.size(); ++r) {
        const float turn = turns[r] * kPi / 180.0f;
        // At 0 and 180 degrees the ring is inset by the whole bevel, level with a cap; at 90
        // degrees it lies on the outline. A bevel of 0.1 at 30 degrees gives an inset of 0.05 and
        // a y of about 0.013.
        const float inset = bevel * (1.0f - std::sin(turn));
        float y = 0.0f;
        if (bevel > 0.0f) {
            // Rings 0 to `segments` belong to the bottom bevel and the rest to the top one,
            // matching the order in which `turns` was filled.
            y = r <= static_cast<std::size_t>(segments) ? bevel - bevel * std::cos(turn)
                                                        : height - bevel - bevel * std::cos(turn);
        } else {
            y = r == 0 ? 0.0f : height;
        }
        for (const Column& c : columns) {
            const glm::vec2 p = outline[c.point] - inset * miter[c.point];
            // The outline's second coordinate becomes z. At 0 and 180 degrees the normal is
            // vertical like the cap's, so a bevel shades smoothly into the cap, while without one
            // the wall normals stay horizontal and the rim is crisp.
            const glm::vec3 normal = glm::normalize(
                glm::vec3(c.normal.x * std::sin(turn), -std::cos(turn), c.normal.y * std::sin(turn)));
            AddVertex(g, {p.x, y, p.y}, normal,
                      {static_cast<float>(c.point) / static_cast<float>(n), y / height});
        }
    }
    for (std::uint32_t r = 0; r + 1 < turns.size(); ++r) {
        for (std::size_t i = 0; i < n; ++i) {
            const auto c0 = static_cast<std::uint32_t>(lastColumn[i]);
            const auto c1 = static_cast<std::uint32_t>(firstColumn[(i + 1) % n]);
            // Each ring holds m columns, so r * m is where ring r starts. Only columns of the same
            // edge are joined, which leaves no sliver between the two columns of a crisp corner.
            AddQuad(g, r * m + c0, r * m + c1, (r + 1) * m + c0, (r + 1) * m + c1);
        }
    }
    // Caps, on the inset outline.
    std::vector<glm::vec2> capOutline(n);
    // The same inset as the first and last rings, so the caps meet the walls without a gap.
    for (std::size_t i = 0; i < n; ++i) capOutline[i] = outline[i] - bevel * miter[i];
    const Polygon polygon(capOutline);
    // The indices refer to polygon.points(), so the loop below must add the cap's vertices in that
    // order.
    const std::vector<int> triangles = Triangulate(polygon);
    // One triangulation serves both caps, because AddTriangle turns each triangle to match the
    // cap's normal.
    for (const float capY : {0.0f, height}) {
        // Telling the caps apart by capY relies on the height being more than 0, as the check
        // ensures.
        const glm::vec3 normal(0.0f, capY > 0.0f ? 1.0f : -1.0f, 0.0f);
        const auto first = static_cast<std::uint32_t>(g.vertices.size());
        for (const glm::vec2 p : polygon.points()) AddVertex(g, {p.x, capY, p.y}, normal, {0.0f, 0.0f});
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
            AddTriangle(g, first + static_cast<std::uint32_t>(triangles[t]),
                        first + static_cast<std::uint32_t>(triangles[t + 1]),
                        first + static_cast<std::uint32_t>(triangles[t + 2]));
        }
    }
    return g;
}

}  // namespace eng
