#pragma once
// A collider made of a triangle mesh, given as arrays by code or content:
//   { "type": "MeshCollider", "vertices": [[0,0,0], [1,0,0], [0,0,1]], "triangles": [0, 2, 1],
//     "uv": [[0,0], [1,0], [0,1]] }
// or taken from the MeshRenderer on the same object, texture coordinates and all:
//   { "type": "MeshRenderer", "mesh": "Plane" }, { "type": "MeshCollider", "useRendererMesh": true }
// (it follows the renderer when its mesh is replaced; after editing a mesh in place without
// changing its size, call MarkMeshChanged()).
// Static and kinematic bodies collide with the triangles themselves; a dynamic body (or
// `convex` true) uses the convex hull of the vertices. `uv` (one per vertex, optional) gives
// ray and box casts their texture coordinate. A mesh whose indices do not fit its vertices is
// reported once in the log and collides with nothing.
#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/collider.h"

namespace eng {

struct CollisionMesh {
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;  // three vertex indices a triangle
    std::vector<glm::vec2> uv;   // empty, or one per vertex
};

// A flat rectangle on the local x-z plane, centred on the origin, facing +y, as one quad of two
// triangles; uv (0, 0) at (-width/2, -depth/2) and (1, 1) at (width/2, depth/2).
CollisionMesh PlaneMesh(float width, float depth);

class MeshCollider : public Collider {
public:
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;
    std::vector<glm::vec2> uv;
    bool convex = false;
    bool useRendererMesh = false;

    // Replaces the mesh. After editing the arrays in place, call MarkMeshChanged() instead.
    void SetMesh(const CollisionMesh& mesh);
    void MarkMeshChanged() { ++meshVersion_; }

protected:
    void Refresh() override;
    void Describe(physics_detail::ShapeDesc& desc) const override;

private:
    int meshVersion_ = 0;
    // The renderer's mesh last copied (compared, never followed), and its size then.
    const void* copiedMesh_ = nullptr;
    std::size_t copiedVertices_ = 0;
    std::size_t copiedIndices_ = 0;
    int copiedVersion_ = -1;
};

}  // namespace eng
