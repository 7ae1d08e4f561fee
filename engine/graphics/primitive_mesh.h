#pragma once
// The built-in shapes that content names in a MeshRenderer's "mesh" field. Sizes, centred on the
// object's origin:
//   Cube      1 x 1 x 1
//   Sphere    diameter 1
//   Cylinder  diameter 1, height 2 along y, with flat caps
//   Capsule   diameter 1, height 2 along y (hemispherical ends)
//   Plane     10 x 10 on the xz plane, facing +y
//   Quad      1 x 1 on the xy plane, facing -z (towards a camera that looks along +z)
#include <memory>

#include "engine/core/enum_names.h"
#include "engine/graphics/mesh.h"

namespace eng {

enum class PrimitiveType { Cube, Sphere, Cylinder, Capsule, Plane, Quad };

// One shared mesh per shape, made on first use.
std::shared_ptr<const Mesh> PrimitiveMesh(PrimitiveType type);

}  // namespace eng

ENG_ENUM_NAMES(eng::PrimitiveType, {eng::PrimitiveType::Cube, "Cube"}, {eng::PrimitiveType::Sphere, "Sphere"},
               {eng::PrimitiveType::Cylinder, "Cylinder"}, {eng::PrimitiveType::Capsule, "Capsule"},
               {eng::PrimitiveType::Plane, "Plane"}, {eng::PrimitiveType::Quad, "Quad"})
