/*
 * Darkens vertex colours in place where a shape nears its lowest point or folds inwards. Vertices
 * are first merged into points by rounded position, the triangles then give each point its
 * neighbours, and a last pass turns both into one light factor per vertex. Indices must lie within
 * the vertex list, and normals must have unit length.
 */
#include "engine/geometry/baked_shading.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace eng {
namespace {

// Vertices closer than this are one point when finding neighbours.
constexpr float kWeld = 1e-4f;

struct Key {
    long long x, y, z;
    bool operator==(const Key& o) const { return x == o.x && y == o.y && z == o.z; }
};

struct KeyHash {
    std::size_t operator()(const Key& k) const {
        return static_cast<std::size_t>(k.x * 73856093LL ^ k.y * 19349663LL ^ k.z * 83492791LL);
    }
};

// Rounds each coordinate to a whole number of kWeld steps: 0.50002 and 0.49998 both give 5000.
Key KeyOf(glm::vec3 p) {
    return {std::llround(p.x / kWeld), std::llround(p.y / kWeld), std::llround(p.z / kWeld)};
}

}  // namespace

void BakeAmbientOcclusion(std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices,
                          const BakedShading& shading) {
    if (vertices.empty()) return;
    std::unordered_map<Key, std::uint32_t, KeyHash> points;
    points.reserve(vertices.size());
    std::vector<std::uint32_t> pointOf(vertices.size());
    std::vector<glm::vec3> pointPosition;
    float lowest = vertices[0].position.y;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const auto [it, added] =
            points.emplace(KeyOf(vertices[i].position), static_cast<std::uint32_t>(pointPosition.size()));
        if (added) pointPosition.push_back(vertices[i].position);
        pointOf[i] = it->second;
        lowest = std::min(lowest, vertices[i].position.y);
    }
    std::vector<std::vector<std::uint32_t>> neighbours(pointPosition.size());
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            const std::uint32_t a = pointOf[indices[t + static_cast<std::size_t>(e)]];
            const std::uint32_t b = pointOf[indices[t + static_cast<std::size_t>((e + 1) % 3)]];
            if (a == b) continue;
            neighbours[a].push_back(b);
            neighbours[b].push_back(a);
        }
    }
    for (auto& list : neighbours) {
        // An edge shared by two triangles lists its neighbour twice, which would give it double
        // weight in the average below.
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
    // The floor keeps a groundFade of 0 from dividing by zero.
    const float fade = std::max(shading.groundFade, 1e-4f);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        Vertex& v = vertices[i];
        const std::uint32_t p = pointOf[i];
        float rise = 0.0f;
        for (const std::uint32_t q : neighbours[p]) {
            const glm::vec3 d = pointPosition[q] - pointPosition[p];
            const float length = glm::length(d);
            // The vertex's own normal is used, so coincident vertices on different faces can be
            // shaded differently.
            if (length > 0.0f) rise += std::max(0.0f, glm::dot(v.normal, d / length));
        }
        // A vertex in a right-angled inner corner sees about half its neighbours rise steeply.
        const float corner =
            neighbours[p].empty() ? 0.0f : std::min(1.0f, 2.0f * rise / neighbours[p].size());
        const float height = std::clamp((v.position.y - lowest) / fade, 0.0f, 1.0f);
        // Squared falloff: halfway up the fade an upright face gets 0.25, so a groundShade of 0.35
        // leaves 0.9125 of the colour.
        const float ground = (1.0f - height) * (1.0f - height) * (1.0f - std::abs(v.normal.y));
        const float light =
            std::max(0.35f, 1.0f - shading.groundShade * ground - shading.cornerShade * corner);
        v.color = glm::vec4(glm::vec3(v.color) * light, v.color.w);
    }
}

}  // namespace eng
