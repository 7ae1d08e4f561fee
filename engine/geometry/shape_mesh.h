#pragma once
// A generated solid (shapes.h) for the MeshRenderer on the same object, named and sized in
// content, with its colour and baked shading (baked_shading.h) in its vertex colours:
//
//   { "type": "ShapeMesh", "shape": "RoundedBox", "radius": 0.06, "color": [0.9, 0.85, 0.75, 1] },
//   { "type": "MeshRenderer", "color": [1, 1, 1, 1] }
//
// Shapes, in the object's own units (so that a shape on an object scaled like the Cube it
// replaces fills the same box):
//   RoundedBox        a box of `size` centred on the origin (Cube's 1 x 1 x 1 by default)
//   BevelledCylinder  diameter `size.x`, height `size.y`, centred, round about y
//   Lathe             `profile`: (radius, height) points from the bottom up, turned about y
//   Extrusion         `outline`: (x, z) points, raised from 0 to `height`
// Rounds are in metres as the world shows them, whatever the object's scale: `radius` rounds a
// box's edges, a cylinder's rims and an extrusion's top and bottom edges, in `segments` steps;
// `sides` is the steps about a cylinder's or lathe's axis; corners of a profile or outline that
// turn by more than `smoothAngle` degrees stay crisp.
//
// The vertex colour `color` lets many shapes share one renderer colour (one material) and still
// differ; `groundShade` and `cornerShade` darken it where the shape meets the ground (its lowest
// point) and in its inner corners (0 for a shape that hangs in the air, such as a window).
//
// Parameters that make no solid are refused when content loads, one line naming the field and
// why (CheckShapeMesh); a shape made by code with such parameters logs that line and leaves the
// renderer with its primitive.
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/graphics/mesh.h"
#include "engine/scene/component.h"

namespace eng {

enum class ShapeType { RoundedBox, BevelledCylinder, Lathe, Extrusion };

class ShapeMesh : public Component {
public:
    ShapeType shape = ShapeType::RoundedBox;
    glm::vec3 size{1.0f};
    float radius = 0.05f;
    int segments = 3;
    int sides = 16;
    std::vector<glm::vec2> profile;
    std::vector<glm::vec2> outline;
    float height = 1.0f;
    float smoothAngle = 40.0f;
    glm::vec4 color{1.0f};
    float groundShade = 0.35f;
    float cornerShade = 0.4f;

    void OnCreate() override;

    // Builds the mesh again from the fields, for the object's world scale as it is now, and hands
    // it to the renderer; false, with the error logged, when the fields make no solid.
    bool Rebuild();
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }

private:
    std::shared_ptr<Mesh> mesh_;
};

struct ShapeProblem {
    std::string field;
    std::string reason;
};

// The first field that makes no solid, and why; nothing when the shape can be built. `scale` is
// the object's scale (content checks use 1, as rounds in metres only grow limits under scale).
std::optional<ShapeProblem> CheckShapeMesh(const ShapeMesh& shape, glm::vec3 scale = glm::vec3(1.0f));

// The shape's mesh for an object of `scale`, shading baked; throws std::invalid_argument with
// the problem's words.
std::shared_ptr<Mesh> BuildShapeMesh(const ShapeMesh& shape, glm::vec3 scale);

}  // namespace eng

ENG_ENUM_NAMES(eng::ShapeType, {eng::ShapeType::RoundedBox, "RoundedBox"},
               {eng::ShapeType::BevelledCylinder, "BevelledCylinder"}, {eng::ShapeType::Lathe, "Lathe"},
               {eng::ShapeType::Extrusion, "Extrusion"})
