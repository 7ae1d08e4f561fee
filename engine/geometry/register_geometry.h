#pragma once

namespace eng {

// Registers the geometry module's components (MeshHolder) with the content registry.
void RegisterGeometryTypes();

}  // namespace eng
