/*
 * Ties MeshHolder and its three public data fields to their content names in the shared Registry,
 * through one chained call.
 */
#include "engine/geometry/register_geometry.h"

#include "engine/content/registry.h"
#include "engine/geometry/mesh_holder.h"

namespace eng {

void RegisterGeometryTypes() {
    Registry::Instance()
        .Component<MeshHolder>("MeshHolder")
        .Field("meshName", &MeshHolder::meshName)
        .Field("vertices", &MeshHolder::vertices)
        .Field("triangles", &MeshHolder::triangles);
}

}  // namespace eng
