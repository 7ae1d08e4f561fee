#include "engine/geometry/shape_mesh.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>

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

// Every field that shapes the mesh, and the scale it was built for, as bytes: equal keys build
// equal meshes.
std::string MeshKey(const ShapeMesh& shape, glm::vec3 scale) {
    std::string key;
    auto put = [&key](const void* data, std::size_t size) {
        key.append(static_cast<const char*>(data), size);
    };
    auto points = [&](const std::vector<glm::vec2>& list) {
        const std::size_t count = list.size();
        put(&count, sizeof count);
        if (count > 0) put(list.data(), count * sizeof(glm::vec2));
    };
    put(&shape.shape, sizeof shape.shape);
    put(&shape.size, sizeof shape.size);
    put(&shape.radius, sizeof shape.radius);
    put(&shape.segments, sizeof shape.segments);
    put(&shape.sides, sizeof shape.sides);
    points(shape.profile);
    points(shape.outline);
    put(&shape.height, sizeof shape.height);
    put(&shape.smoothAngle, sizeof shape.smoothAngle);
    put(&shape.color, sizeof shape.color);
    put(&shape.groundShade, sizeof shape.groundShade);
    put(&shape.cornerShade, sizeof shape.cornerShade);
    put(&scale, sizeof scale);
    return key;
}

// Alike shapes (a prop's template placed many times, the same leaf on every bush) share one
// mesh, so that the renderer draws them all in one instanced call instead of one call each.
// Held weakly: a mesh goes when the last shape that uses it does.
std::shared_ptr<Mesh> SharedShapeMesh(const ShapeMesh& shape, glm::vec3 scale) {
    static std::unordered_map<std::string, std::weak_ptr<Mesh>> built;
    std::string key = MeshKey(shape, scale);
    if (auto it = built.find(key); it != built.end()) {
        if (std::shared_ptr<Mesh> mesh = it->second.lock()) return mesh;
    }
    std::shared_ptr<Mesh> mesh = BuildShapeMesh(shape, scale);
    if (built.size() > 4096) {  // forget the meshes no shape uses any more
        std::erase_if(built, [](const auto& entry) { return entry.second.expired(); });
    }
    built[std::move(key)] = mesh;
    return mesh;
}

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
        mesh_ = SharedShapeMesh(*this, scale);
    } catch (const std::invalid_argument& e) {
        Log::Error("ShapeMesh on '" + object().name() + "': " + e.what() +
                   "; the renderer keeps its primitive");
        return false;
    }
    if (MeshRenderer* renderer = object().Find<MeshRenderer>()) renderer->SetMesh(mesh_);
    return true;
}

}  // namespace eng
