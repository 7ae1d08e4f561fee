/*
 * Binds the names used in content to the members of MeshHolder and ShapeMesh, and attaches the
 * parameter check that ShapeMesh needs beyond its field types.
 */
#include "engine/geometry/register_geometry.h"

#include "engine/content/registry.h"
#include "engine/geometry/mesh_holder.h"
#include "engine/geometry/shape_mesh.h"

namespace eng {

void RegisterGeometryTypes() {
    Registry& registry = Registry::Instance();
    registry.Component<MeshHolder>("MeshHolder")
        .Field("meshName", &MeshHolder::meshName)
        .Field("vertices", &MeshHolder::vertices)
        .Field("triangles", &MeshHolder::triangles);
    registry.Component<ShapeMesh>("ShapeMesh")
        .Field("shape", &ShapeMesh::shape)
        .Field("size", &ShapeMesh::size)
        .Field("radius", &ShapeMesh::radius)
        .Field("segments", &ShapeMesh::segments)
        .Field("sides", &ShapeMesh::sides)
        .Field("profile", &ShapeMesh::profile)
        .Field("outline", &ShapeMesh::outline)
        .Field("height", &ShapeMesh::height)
        .Field("smoothAngle", &ShapeMesh::smoothAngle)
        .Field("color", &ShapeMesh::color)
        .Field("groundShade", &ShapeMesh::groundShade)
        .Field("cornerShade", &ShapeMesh::cornerShade)
        .Check([](const ShapeMesh& shape, const LoadContext& ctx) {
            // CheckShapeMesh runs here at its default scale of 1, since no object is passed in.
            // The problem's field name picks where the error is reported, so it must match a name
            // registered above.
            if (const auto problem = CheckShapeMesh(shape)) ctx.At(problem->field).Fail(problem->reason);
        });
}

}  // namespace eng
