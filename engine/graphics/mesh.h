#pragma once
// A triangle mesh as the renderer draws it: vertices (position, normal, texture coordinate,
// colour) and triangles, three vertex indices each.
//
// A vertex's colour multiplies the renderer's colour and texture: white leaves them as they are,
// so meshes that never set it draw as before. Generated shapes use it for variety between
// objects of one material and for their baked shading.
//
// Winding: a triangle's front face is the one from which its corners run clockwise (left-handed
// coordinates, as everywhere in the engine). Texture coordinate (0, 0) is the texture's
// bottom-left pixel.
//
// Meshes are shared: a MeshRenderer holds a shared_ptr<const Mesh>, the primitives are shared
// by every renderer that shows them, and code that generates a mesh keeps its own shared_ptr to
// change it later. Each change bumps version(), so the renderer knows to upload it again.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/bounds.h"

namespace eng {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};  // RGBA, 0..1
};

class Mesh {
public:
    Mesh();
    // Throws std::invalid_argument when the index count is not a multiple of three or an index
    // names no vertex.
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);

    void Set(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
    // Face normals averaged at each vertex (area-weighted), for generated shapes.
    void RecalculateNormals();

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const Bounds& bounds() const { return bounds_; }
    // A label for tools and logs; nothing draws or collides by it.
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Unique to this mesh object for its lifetime and beyond (never reused).
    std::uint64_t id() const { return id_; }
    // Changes with every Set or RecalculateNormals.
    std::uint64_t version() const { return version_; }

private:
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_;
    std::string name_;
    std::uint64_t id_;
    std::uint64_t version_ = 0;
};

}  // namespace eng
