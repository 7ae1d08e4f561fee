#include "engine/geometry/shape_mesh.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/geometry/baked_shading.h"
#include "engine/geometry/shapes.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/scene/scene_object.h"

namespace eng {
namespace {

std::vector<glm::vec2> Scaled(std::vector<glm::vec2> points, glm::vec2 scale) {
    for (glm::vec2& p : points) p *= scale;
    return points;
}

// The shape in metres: the object's units times `scale`, rounds as given. With `build` false the
// parameters are only checked (the same reasons, nothing made).
ShapeGeometry Generate(const ShapeMesh& s, glm::vec3 scale, bool build) {
    switch (s.shape) {
        case ShapeType::RoundedBox:
            if (!build) {
                CheckRoundedBox(s.size * scale, s.radius, s.segments);
                return {};
            }
            return RoundedBox(s.size * scale, s.radius, s.segments);
        case ShapeType::BevelledCylinder:
            if (!build) {
                CheckBevelledCylinder(s.size.x * scale.x, s.size.y * scale.y, s.radius, s.sides, s.segments);
                return {};
            }
            return BevelledCylinder(s.size.x * scale.x, s.size.y * scale.y, s.radius, s.sides, s.segments);
        case ShapeType::Lathe: {
            const std::vector<glm::vec2> profile = Scaled(s.profile, {scale.x, scale.y});
            if (!build) {
                CheckLathe(profile, s.sides, s.smoothAngle);
                return {};
            }
            return Lathe(profile, s.sides, s.smoothAngle);
        }
        case ShapeType::Extrusion: {
            const std::vector<glm::vec2> outline = Scaled(s.outline, {scale.x, scale.z});
            if (!build) {
                CheckExtrusion(outline, s.height * scale.y, s.radius, s.segments, s.smoothAngle);
                return {};
            }
            return Extrusion(outline, s.height * scale.y, s.radius, s.segments, s.smoothAngle);
        }
    }
    throw std::invalid_argument("shape is not one of the four");
}

// Which field a generator's reason is about: its first word.
std::string FieldOf(const std::string& reason, ShapeType shape) {
    const std::string word = reason.substr(0, reason.find(' '));
    if (word == "diameter") return "size";
    if (word == "bevel") return "radius";
    if (word == "height" && shape == ShapeType::BevelledCylinder) return "size";
    return word;
}

bool InUnitRange(float v) { return std::isfinite(v) && v >= 0.0f && v <= 1.0f; }

}  // namespace

std::optional<ShapeProblem> CheckShapeMesh(const ShapeMesh& shape, glm::vec3 scale) {
    if (!InUnitRange(shape.groundShade)) return ShapeProblem{"groundShade", "must be from 0 to 1"};
    if (!InUnitRange(shape.cornerShade)) return ShapeProblem{"cornerShade", "must be from 0 to 1"};
    try {
        Generate(shape, scale, false);
    } catch (const std::invalid_argument& e) {
        return ShapeProblem{FieldOf(e.what(), shape.shape), e.what()};
    }
    return std::nullopt;
}

std::shared_ptr<Mesh> BuildShapeMesh(const ShapeMesh& shape, glm::vec3 scale) {
    if (const auto problem = CheckShapeMesh(shape, scale)) {
        throw std::invalid_argument(problem->field + ": " + problem->reason);
    }
    ShapeGeometry g = Generate(shape, scale, true);
    for (Vertex& v : g.vertices) v.color = shape.color;
    BakeAmbientOcclusion(g.vertices, g.indices, {shape.groundShade, shape.cornerShade});
    // Back into the object's units: its transform scales the positions up again, and its normal
    // matrix (the inverse scale) turns these normals back into the ones built in metres.
    for (Vertex& v : g.vertices) {
        v.position /= scale;
        v.normal = glm::normalize(v.normal * scale);
    }
    auto mesh = std::make_shared<Mesh>(std::move(g.vertices), std::move(g.indices));
    mesh->SetName(std::string(EnumName(shape.shape)));
    return mesh;
}

void ShapeMesh::OnCreate() { Rebuild(); }

bool ShapeMesh::Rebuild() {
    glm::vec3 scale = glm::abs(object().transform().worldScale());
    for (int i = 0; i < 3; ++i) {
        if (!(scale[i] > 1e-6f) || !std::isfinite(scale[i])) scale[i] = 1.0f;
    }
    try {
        mesh_ = BuildShapeMesh(*this, scale);
    } catch (const std::invalid_argument& e) {
        Log::Error("ShapeMesh on '" + object().name() + "': " + e.what() +
                   "; the renderer keeps its primitive");
        return false;
    }
    if (MeshRenderer* renderer = object().Find<MeshRenderer>()) renderer->SetMesh(mesh_);
    return true;
}

}  // namespace eng
