/*
 * Keeps a triangle mesh whose indices name existing vertices: Set checks its input before storing
 * it, and RecalculateNormals relies on that to index unchecked. Both raise the version and leave
 * the id alone.
 */
#include "engine/graphics/mesh.h"

#include <atomic>
#include <stdexcept>
#include <string>

namespace eng {
namespace {

std::uint64_t NextMeshId() {
    // Atomic, so meshes built on different threads get distinct ids.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) : Mesh() {
    Set(std::move(vertices), std::move(indices));
}

void Mesh::Set(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
    // Both checks run before any member changes, so a throw here leaves the old mesh whole.
    if (indices.size() % 3 != 0) {
        throw std::invalid_argument("Mesh: " + std::to_string(indices.size()) +
                                    " indices do not make whole triangles");
    }
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= vertices.size()) {
            throw std::invalid_argument("Mesh: index " + std::to_string(i) + " is " +
                                        std::to_string(indices[i]) + " but there are " +
                                        std::to_string(vertices.size()) + " vertices");
        }
    }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    // Reset first, since Encapsulate only grows a box.
    bounds_ = {};
    for (const Vertex& v : vertices_) bounds_.Encapsulate(v.position);
    ++version_;
}

void Mesh::RecalculateNormals() {
    for (Vertex& v : vertices_) v.normal = glm::vec3(0.0f);
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
        Vertex& a = vertices_[indices_[i]];
        Vertex& b = vertices_[indices_[i + 1]];
        Vertex& c = vertices_[indices_[i + 2]];
        // Clockwise front faces in left-handed space: this cross product points out of the front.
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // The sum is area-weighted because face is not normalised: right-angled legs of 2 and 3
        // add length 6, legs of 1 and 1 add 1.
        a.normal += face;
        b.normal += face;
        c.normal += face;
    }
    for (Vertex& v : vertices_) {
        const float length = glm::length(v.normal);
        // A vertex in no triangle sums to zero, and dividing by that would give NaN.
        v.normal = length > 1e-12f ? v.normal / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    ++version_;
}

}  // namespace eng
