/*
 * Builds a Mesh from the arrays that content filled in, or takes one made by code, and passes it
 * to the MeshRenderer on the same object. OnCreate goes from arrays to mesh, SetMesh from mesh to
 * arrays, and both end in HandToRenderer.
 */
#include "engine/geometry/mesh_holder.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/scene/scene_object.h"

namespace eng {

void MeshHolder::OnCreate() {
    // A mesh set before creation wins over the arrays; with neither, the hand-over does nothing.
    if (mesh_ || vertices.empty()) {
        HandToRenderer();
        return;
    }
    std::vector<Vertex> meshVertices(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) meshVertices[i].position = vertices[i];
    std::vector<std::uint32_t> indices;
    indices.reserve(triangles.size());
    for (const int t : triangles) {
        // Checked before the cast, which would turn -1 into 4294967295.
        if (t < 0) {
            Log::Error("MeshHolder on '" + object().name() + "': triangle index " + std::to_string(t) +
                       " is negative; the mesh is not made");
            return;
        }
        indices.push_back(static_cast<std::uint32_t>(t));
    }
    try {
        mesh_ = std::make_shared<Mesh>(std::move(meshVertices), std::move(indices));
    } catch (const std::invalid_argument& e) {
        // mesh_ is still null here, so the renderer is not touched.
        Log::Error("MeshHolder on '" + object().name() + "': " + e.what() + "; the mesh is not made");
        return;
    }
    mesh_->SetName(meshName);
    mesh_->RecalculateNormals();
    HandToRenderer();
}

void MeshHolder::SetMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    vertices.clear();
    triangles.clear();
    meshName.clear();
    if (mesh_) {
        // A null mesh skips this block and leaves the name and arrays empty.
        meshName = mesh_->name();
        for (const Vertex& v : mesh_->vertices()) vertices.push_back(v.position);
        for (const std::uint32_t i : mesh_->indices()) triangles.push_back(static_cast<int>(i));
    }
    HandToRenderer();
}

void MeshHolder::HandToRenderer() {
    if (!mesh_) return;
    if (MeshRenderer* renderer = object().Find<MeshRenderer>()) renderer->SetMesh(mesh_);
}

}  // namespace eng
