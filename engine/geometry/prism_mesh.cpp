/*
 * Extrudes a triangulated floor into a closed mesh. It checks the ring sizes, lays out floor and
 * raised points, writes the cap triangles and then walks the rings to add walls, and finally has
 * the mesh recompute its normals.
 */
#include "engine/geometry/prism_mesh.h"

#include <numeric>
#include <stdexcept>
#include <string>

namespace eng {

std::shared_ptr<Mesh> PrismMesh(const std::vector<glm::vec3>& floor, const std::vector<int>& floorTriangles,
                                const std::vector<int>& ringSizes, float height) {
    const auto n = static_cast<std::uint32_t>(floor.size());
    // Summed as long long so that large ring sizes do not overflow an int.
    const long long ringTotal = std::accumulate(ringSizes.begin(), ringSizes.end(), 0LL);
    if (ringTotal != static_cast<long long>(n)) {
        throw std::invalid_argument("PrismMesh: rings of " + std::to_string(ringTotal) + " points for " +
                                    std::to_string(n) + " floor points");
    }
    std::vector<Vertex> vertices(2 * static_cast<std::size_t>(n));
    for (std::uint32_t k = 0; k < n; ++k) {
        vertices[k].position = floor[k];
        vertices[n + k].position = floor[k] + glm::vec3(0.0f, height, 0.0f);
    }
    for (Vertex& v : vertices) v.normal = glm::vec3(0.0f, -1.0f, 0.0f);

    std::vector<std::uint32_t> indices;
    // Two caps plus six wall indices per point: a square floor of two triangles needs 12 + 24 =
    // 36.
    indices.reserve(2 * floorTriangles.size() + 6 * static_cast<std::size_t>(n));
    for (const int t : floorTriangles) {
        // Checked once here, so the roof loop below can add n without testing again.
        if (t < 0 || static_cast<std::uint32_t>(t) >= n) {
            throw std::invalid_argument("PrismMesh: triangle index " + std::to_string(t) + " for " +
                                        std::to_string(n) + " floor points");
        }
        indices.push_back(static_cast<std::uint32_t>(t));
    }
    for (const int t : floorTriangles) indices.push_back(static_cast<std::uint32_t>(t) + n);
    std::uint32_t start = 0;
    for (const int size : ringSizes) {
        const auto m = static_cast<std::uint32_t>(size);
        for (std::uint32_t j = 0; j < m; ++j) {
            const std::uint32_t k = start + j;
            // Wraps within the ring, so the last point joins its own ring's first and not the next
            // ring. A ring of size 0 skips the loop, and with it the modulo by zero.
            const std::uint32_t k1 = start + (j + 1) % m;
            indices.insert(indices.end(), {k, n + k, k1});
            if (j + 1 < m) {
                indices.insert(indices.end(), {k1, n + k, n + k1});
            } else {
                // The same triangle and winding as above, only started at another corner. For a
                // square (n = 4) the closing edge k = 3, k1 = 0 writes (3, 7, 0) and (4, 0, 7).
                indices.insert(indices.end(), {n + k1, k1, n + k});
            }
        }
        start += m;
    }
    auto mesh = std::make_shared<Mesh>(std::move(vertices), std::move(indices));
    mesh->RecalculateNormals();
    return mesh;
}

}  // namespace eng
