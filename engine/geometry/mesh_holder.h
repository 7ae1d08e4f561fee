#pragma once
// Holds a generated mesh for the MeshRenderer on the same object, so that a mesh built by a tool
// can be stored in content and drawn (or collided with, by a MeshCollider with
// "useRendererMesh": true) like a primitive:
//
//   { "type": "MeshHolder", "meshName": "Bed", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]],
//     "triangles": [0, 2, 1] },
//   { "type": "MeshRenderer", "enabled": false }, { "type": "MeshCollider", "useRendererMesh": true }
//
// A mesh from content is made when the holder is created; its normals are recalculated from the
// triangles. Triangles that do not fit the vertices are one error line in the log, and the
// renderer keeps its primitive. SetMesh gives the holder a mesh made by code (the arrays follow
// it) and hands it to the renderer at once, created or not.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/mesh.h"
#include "engine/scene/component.h"

namespace eng {

class MeshHolder : public Component {
public:
    std::string meshName;
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;  // three vertex indices a triangle

    void OnCreate() override;

    // Shared with the renderer; the holder keeps the arrays in step with it.
    void SetMesh(std::shared_ptr<Mesh> mesh);
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }

private:
    void HandToRenderer();

    std::shared_ptr<Mesh> mesh_;
};

}  // namespace eng
