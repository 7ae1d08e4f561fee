/*
 * Looks the mesh up at each call, so worldBounds follows SetMesh, later mesh edits and the
 * transform.
 */
#include "engine/graphics/mesh_renderer.h"

#include "engine/scene/transform.h"

namespace eng {

std::shared_ptr<const Mesh> MeshRenderer::sharedMesh() const {
    return generated_ ? generated_ : PrimitiveMesh(mesh);
}

Bounds MeshRenderer::worldBounds() const {
    return sharedMesh()->bounds().Transformed(transform().localToWorld());
}

}  // namespace eng
