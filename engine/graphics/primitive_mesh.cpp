/*
 * Builds the vertex and index arrays of the six built-in shapes in code and hands out one shared,
 * immutable mesh for each. A shape function makes a MeshBuilder, passes it to helpers that append
 * grids, discs or surfaces of revolution, and finishes with Build. The helpers append to whatever
 * the builder already holds and work through the indices that Add returns, so several can fill one
 * mesh, as the cylinder's side and caps do. Winding is settled in one place, Triangle, from the
 * vertex normals, so those must be right before triangles are added.
 */
#include "engine/graphics/primitive_mesh.h"

#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace eng {
namespace {

class MeshBuilder {
public:
    std::uint32_t Add(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
        vertices_.push_back({position, normal, uv});
        return static_cast<std::uint32_t>(vertices_.size() - 1);
    }
    // Stores the triangle with its front (clockwise) side on the side its vertex normals point
    // to, so the shape code need not track winding by hand.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const glm::vec3 face = glm::cross(vertices_[b].position - vertices_[a].position,
                                          vertices_[c].position - vertices_[a].position);
        // The sum serves as well as the average, since just the sign of the dot product matters. A
        // triangle without area gives zero and keeps the order it came in.
        const glm::vec3 normals = vertices_[a].normal + vertices_[b].normal + vertices_[c].normal;
        if (glm::dot(face, normals) < 0.0f) std::swap(b, c);
        indices_.insert(indices_.end(), {a, b, c});
    }
    // The corners must follow the outline in order, in either direction, because the split runs
    // along the diagonal from a to c.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Call this last and once: both arrays are given up to the new mesh.
    std::shared_ptr<const Mesh> Build() {
        return std::make_shared<const Mesh>(std::move(vertices_), std::move(indices_));
    }

private:
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

// A flat grid of `cells` x `cells` squares spanning `size` on the plane of `right` and `up`,
// facing `normal`, centred on `center`.
void AddGrid(MeshBuilder& mesh, const glm::vec3& center, const glm::vec3& right, const glm::vec3& up,
             const glm::vec3& normal, int cells) {
    // Neighbouring squares share vertices, as the whole grid has one normal: 10 cells need 11 x 11
    // = 121 vertices for 200 triangles. `cells` must be at least 1, because it is a divisor below.
    std::vector<std::uint32_t> grid;
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(cells);
            const float v = static_cast<float>(j) / static_cast<float>(cells);
            grid.push_back(mesh.Add(center + right * (u - 0.5f) + up * (v - 0.5f), normal, {u, v}));
        }
    }
    const int row = cells + 1;
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            const auto at = [&](int x, int y) { return grid[static_cast<std::size_t>(y * row + x)]; };
            mesh.Quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
}

std::shared_ptr<const Mesh> MakeCube() {
    MeshBuilder mesh;
    struct Face {
        glm::vec3 normal, right, up;
    };
    // Each row keeps right = cross(normal, up), so a texture has the same handedness on all six
    // faces.
    const std::array<Face, 6> faces{{
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    }};
    // Faces do not share corners, since a corner needs a different normal on each of its three
    // faces: 24 vertices for 12 triangles. For the first face c is (0, 0, -0.5) and a becomes
    // (-0.5, -0.5, -0.5).
    for (const Face& f : faces) {
        const glm::vec3 c = f.normal * 0.5f;
        const std::uint32_t a = mesh.Add(c - f.right * 0.5f - f.up * 0.5f, f.normal, {0, 0});
        const std::uint32_t b = mesh.Add(c + f.right * 0.5f - f.up * 0.5f, f.normal, {1, 0});
        const std::uint32_t d = mesh.Add(c + f.right * 0.5f + f.up * 0.5f, f.normal, {1, 1});
        const std::uint32_t e = mesh.Add(c - f.right * 0.5f + f.up * 0.5f, f.normal, {0, 1});
        mesh.Quad(a, b, d, e);
    }
    return mesh.Build();
}

// A surface of revolution about y: `profile` gives (radius, height, normal in the r-y plane) at
// each ring; rings are joined by quads.
struct RingPoint {
    float radius;
    float y;
    glm::vec2 normal;  // (outward, up)
    float v;
};

void AddRevolution(MeshBuilder& mesh, const std::vector<RingPoint>& profile, int segments) {
    const float twoPi = glm::two_pi<float>();
    std::vector<std::uint32_t> rings;
    for (const RingPoint& p : profile) {
        // Runs to `segments` inclusive: the last column repeats the first one's positions with u =
        // 1 instead of 0. If they were shared, the last strip would run its texture backwards from
        // nearly 1 to 0.
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float angle = u * twoPi;
            const glm::vec3 out{std::cos(angle), 0.0f, std::sin(angle)};
            const glm::vec3 normal = glm::normalize(out * p.normal.x + glm::vec3(0, p.normal.y, 0));
            rings.push_back(mesh.Add(out * p.radius + glm::vec3(0, p.y, 0), normal, {u, p.v}));
        }
    }
    const std::size_t row = static_cast<std::size_t>(segments) + 1;
    // Comparing r + 1 keeps this right for an empty profile, where size() - 1 would wrap around.
    for (std::size_t r = 0; r + 1 < profile.size(); ++r) {
        for (std::size_t s = 0; s < static_cast<std::size_t>(segments); ++s) {
            const std::uint32_t a = rings[r * row + s];
            const std::uint32_t b = rings[r * row + s + 1];
            const std::uint32_t c = rings[(r + 1) * row + s + 1];
            const std::uint32_t d = rings[(r + 1) * row + s];
            // Skip the degenerate halves at the poles.
            if (profile[r].radius > 1e-6f) mesh.Triangle(a, b, c);
            // Edge c-d lies on ring r + 1, so this half collapses when that ring is a pole. The
            // radius is compared with a small number because the float cosine of 90 degrees is not
            // exactly zero.
            if (profile[r + 1].radius > 1e-6f) mesh.Triangle(a, c, d);
        }
    }
}

// Points of a hemisphere of `radius` centred at height `centerY`, from its equator to its pole
// (upper: pole at the top).
void AppendHemisphere(std::vector<RingPoint>& profile, float radius, float centerY, bool upper, int rings,
                      float v0, float v1) {
    // For the upper half with radius 0.5, centerY 0.5 and v from 0.75 to 1, step 6 of 12 is 45
    // degrees: ring radius 0.354, height 0.854, v 0.875.
    for (int i = 0; i <= rings; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rings);
        const float angle = t * glm::half_pi<float>();
        const float up = std::sin(angle) * (upper ? 1.0f : -1.0f);
        const float out = std::cos(angle);
        profile.push_back({radius * out, centerY + radius * up, {out, up}, v0 + (v1 - v0) * t});
    }
}

std::shared_ptr<const Mesh> MakeSphere() {
    MeshBuilder mesh;
    std::vector<RingPoint> profile;
    constexpr int kRings = 24;
    for (int i = 0; i <= kRings; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kRings);
        const float angle = (t - 0.5f) * glm::pi<float>();  // -90..90 degrees
        profile.push_back(
            {0.5f * std::cos(angle), 0.5f * std::sin(angle), {std::cos(angle), std::sin(angle)}, t});
    }
    AddRevolution(mesh, profile, 32);
    return mesh.Build();
}

void AddDisc(MeshBuilder& mesh, float y, float radius, bool facingUp, int segments) {
    const glm::vec3 normal{0.0f, facingUp ? 1.0f : -1.0f, 0.0f};
    // The disc gets vertices of its own, even where a side wall meets its rim, because the wall's
    // normals are horizontal and shared ones would shade the edge as round.
    const std::uint32_t center = mesh.Add({0, y, 0}, normal, {0.5f, 0.5f});
    std::vector<std::uint32_t> rim;
    for (int s = 0; s <= segments; ++s) {
        const float angle = static_cast<float>(s) / static_cast<float>(segments) * glm::two_pi<float>();
        const glm::vec2 c{std::cos(angle), std::sin(angle)};
        rim.push_back(mesh.Add({c.x * radius, y, c.y * radius}, normal, c * 0.5f + 0.5f));
    }
    for (std::size_t s = 0; s + 1 < rim.size(); ++s) mesh.Triangle(center, rim[s], rim[s + 1]);
}

std::shared_ptr<const Mesh> MakeCylinder() {
    MeshBuilder mesh;
    constexpr int kSegments = 32;
    // Two rings are enough for a straight side. The caps use the same segment count so that their
    // rims meet the side's vertices.
    AddRevolution(mesh, {{0.5f, -1.0f, {1, 0}, 0.0f}, {0.5f, 1.0f, {1, 0}, 1.0f}}, kSegments);
    AddDisc(mesh, 1.0f, 0.5f, true, kSegments);
    AddDisc(mesh, -1.0f, 0.5f, false, kSegments);
    return mesh.Build();
}

std::shared_ptr<const Mesh> MakeCapsule() {
    MeshBuilder mesh;
    std::vector<RingPoint> lower;
    AppendHemisphere(lower, 0.5f, -0.5f, false, 12, 0.25f, 0.0f);
    std::vector<RingPoint> profile(lower.rbegin(), lower.rend());  // pole first, then up to the equator
    AppendHemisphere(profile, 0.5f, 0.5f, true, 12, 0.75f, 1.0f);
    // The two equators, at y -0.5 and 0.5, are neighbours in the profile, so the band between them
    // becomes the straight side, with v from 0.25 to 0.75.
    AddRevolution(mesh, profile, 32);
    return mesh.Build();
}

std::shared_ptr<const Mesh> MakePlane() {
    MeshBuilder mesh;
    AddGrid(mesh, {0, 0, 0}, {10, 0, 0}, {0, 0, 10}, {0, 1, 0}, 10);
    return mesh.Build();
}

std::shared_ptr<const Mesh> MakeQuad() {
    MeshBuilder mesh;
    AddGrid(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, 1);
    return mesh.Build();
}

}  // namespace

std::shared_ptr<const Mesh> PrimitiveMesh(PrimitiveType type) {
    // The first call builds all six, whichever is asked for, and initialisation of a local static
    // runs once even with several threads. The order must follow PrimitiveType, whose value is the
    // index; at() throws std::out_of_range for a value outside it.
    static const std::array<std::shared_ptr<const Mesh>, 6> meshes{
        MakeCube(), MakeSphere(), MakeCylinder(), MakeCapsule(), MakePlane(), MakeQuad()};
    return meshes.at(static_cast<std::size_t>(type));
}

}  // namespace eng
