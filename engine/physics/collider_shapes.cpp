// Building library shapes from colliders, and texture coordinates on them.
#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_scene.h"
#include "engine/scene/scene_object.h"

namespace eng::physics_detail {
namespace {

constexpr float kMinExtent = 1e-3f;  // a collider scaled to nothing still has a (tiny) shape
// Given to convex hulls and triangle meshes alike, in place of Bullet's default margin.
constexpr float kMeshMargin = 0.01f;

// Why a mesh cannot be built, or empty when it can.
std::string MeshProblem(const MeshCollider& mesh) {
    if (mesh.vertices.empty()) return "it has no vertices";
    if (mesh.triangles.empty() || mesh.triangles.size() % 3 != 0)
        return "its triangle list holds " + std::to_string(mesh.triangles.size()) +
               " indices, not a positive multiple of 3";
    // The shapes are later built straight from these indices, so each is checked here. With 4
    // vertices the valid range is 0..3, and the first index outside it is reported.
    for (std::size_t i = 0; i < mesh.triangles.size(); ++i) {
        const int index = mesh.triangles[i];
        if (index < 0 || static_cast<std::size_t>(index) >= mesh.vertices.size()) {
            return "triangle index " + std::to_string(index) + " (entry " + std::to_string(i) +
                   ") is outside its " + std::to_string(mesh.vertices.size()) + " vertices";
        }
    }
    return {};
}

// `scale` must hold magnitudes, since only the size goes through abs. Size (2, 1, 0) at scale (1,
// 3, 1) gives (1, 1.5, 0.001), the last raised to kMinExtent.
glm::vec3 BoxHalf(const ShapeDesc& desc, const glm::vec3& scale) {
    return glm::max(glm::abs(desc.size) * scale * 0.5f, glm::vec3(kMinExtent));
}

// The margin lies inside a box; keep it smaller than the box.
float BoxMargin(const glm::vec3& half) {
    // At most half the smallest half extent: a box flattened to 0.001 gets no more than 0.0005.
    return std::min(kBoxMargin, std::min({half.x, half.y, half.z}) * 0.5f);
}

// A ball cannot follow uneven scale, so the largest axis decides: radius 0.5 at scale (1, 2, 1)
// becomes 1.
float SphereRadius(const ShapeDesc& desc, const glm::vec3& scale) {
    const float s = std::max({scale.x, scale.y, scale.z});
    return std::max(std::abs(desc.size.x) * s, kMinExtent);
}

struct CapsuleSize {
    int axis = 1;
    float radius = 0.0f;
    float cylinder = 0.0f;  // the length between the two half balls' centres
};

// The radius follows the larger scale of the two axes across the capsule, and the height follows
// the axis along it. Radius 0.5 and height 2 leave a cylinder of 1. At scale (3, 1, 1) along y the
// radius grows to 1.5, the caps use up the height, and the cylinder stops at 0, leaving a ball.
CapsuleSize CapsuleOf(const ShapeDesc& desc, const glm::vec3& scale) {
    CapsuleSize c;
    c.axis = std::clamp(static_cast<int>(desc.size.z), 0, 2);
    float radial = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (i != c.axis) radial = std::max(radial, scale[i]);
    }
    c.radius = std::max(std::abs(desc.size.x) * radial, kMinExtent);
    c.cylinder = std::max(std::abs(desc.size.y) * scale[c.axis] - 2.0f * c.radius, 0.0f);
    return c;
}

}  // namespace

// Fits the existing shape to a new scale in place, so pointers to it stay valid. The record must
// already hold a shape of its desc's kind, because the casts are unchecked. Returns false for a
// mesh, whose vertices have the scale baked in; that needs BuildShape.
bool PhysicsScene::ResizeShape(ColliderRecord& record, const glm::vec3& scale) {
    const ShapeDesc& desc = record.desc;
    switch (desc.kind) {
        case ShapeKind::Box: {
            // As the library's constructor sets a box up, then our margin: the very numbers a new
            // box would hold.
            auto& box = static_cast<btBoxShape&>(*record.shape);
            const glm::vec3 half = BoxHalf(desc, scale);
            const btScalar start = CONVEX_DISTANCE_MARGIN;
            // Bullet's box setMargin shifts the stored dimensions to keep dimensions plus margin
            // constant. The starting margin therefore goes in before the dimensions are written,
            // and the later margin calls preserve the total of `half`.
            box.setMargin(start);
            box.setImplicitShapeDimensions(ToBt(half) - btVector3(start, start, start));
            box.setSafeMargin(ToBt(half));
            box.setMargin(BoxMargin(half));
            break;
        }
        case ShapeKind::Sphere:
            // In Bullet a sphere's margin is its radius, and this setter updates both.
            static_cast<btSphereShape&>(*record.shape).setUnscaledRadius(SphereRadius(desc, scale));
            break;
        case ShapeKind::Capsule: {
            const CapsuleSize c = CapsuleOf(desc, scale);
            auto& capsule = static_cast<btCapsuleShape&>(*record.shape);
            // Bullet stores the radius on the two cross axes and half the cylinder along the
            // capsule's own. Radius 0.5 with a cylinder of 3 along y gives (0.5, 1.5, 0.5). The
            // axis itself is fixed at construction, so a new direction needs a new shape.
            btVector3 dimensions(c.radius, c.radius, c.radius);
            dimensions[c.axis] = 0.5f * c.cylinder;
            capsule.setImplicitShapeDimensions(dimensions);
            // A capsule's margin is its radius; its own setter keeps the old one.
            capsule.btConvexInternalShape::setMargin(c.radius);
            break;
        }
        case ShapeKind::Mesh:
            return false;
    }
    record.builtScale = scale;
    return true;
}

void PhysicsScene::BuildShape(ColliderRecord& record, const ShapeDesc& desc, const glm::vec3& scale,
                              bool forDynamic) {
    // Old parts are kept alive in the retired lists, since the old shape may still be referred to
    // and a triangle shape points into its arrays. Moving a vector hands over its buffer, so those
    // inner pointers stay valid.
    if (record.shape) retiredShapes_.push_back(std::move(record.shape));
    if (record.meshArray) retiredMeshes_.push_back(std::move(record.meshArray));
    if (!record.meshVertices.empty()) retiredVertices_.push_back(std::move(record.meshVertices));
    if (!record.meshIndices.empty()) retiredIndices_.push_back(std::move(record.meshIndices));
    record.meshVertices.clear();
    record.meshIndices.clear();

    switch (desc.kind) {
        case ShapeKind::Box: {
            const glm::vec3 half = BoxHalf(desc, scale);
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            box->setMargin(BoxMargin(half));
            record.shape = std::move(box);
            break;
        }
        case ShapeKind::Sphere: {
            record.shape = std::make_unique<btSphereShape>(SphereRadius(desc, scale));
            break;
        }
        case ShapeKind::Capsule: {
            const CapsuleSize c = CapsuleOf(desc, scale);
            // Bullet expects the distance between the cap centres, not the full height. CapsuleOf
            // clamps the axis to 0..2, so exactly one of these lines runs and the shape is set.
            if (c.axis == 0) record.shape = std::make_unique<btCapsuleShapeX>(c.radius, c.cylinder);
            if (c.axis == 1) record.shape = std::make_unique<btCapsuleShape>(c.radius, c.cylinder);
            if (c.axis == 2) record.shape = std::make_unique<btCapsuleShapeZ>(c.radius, c.cylinder);
            break;
        }
        case ShapeKind::Mesh: {
            const MeshCollider& mesh = *desc.mesh;
            const std::string problem = MeshProblem(mesh);
            if (!problem.empty()) {
                // Logged once per record, however often the shape is rebuilt. The empty shape
                // gives the code below a valid object to tag.
                if (!record.reportedBadMesh) {
                    record.reportedBadMesh = true;
                    Log::Error("MeshCollider on '" + mesh.object().name() +
                               "' collides with nothing: " + problem + ".");
                }
                record.shape = std::make_unique<btEmptyShape>();
                break;
            }
            // Read from the transform with its signs, so that a negative scale mirrors the mesh.
            // The other kinds are symmetric and need only magnitudes.
            const glm::vec3 signedScale = mesh.transform().worldScale();
            record.meshVertices.reserve(mesh.vertices.size());
            for (const glm::vec3& v : mesh.vertices) record.meshVertices.push_back(ToBt(v * signedScale));
            // Bullet's triangle mesh shape is meant for bodies that do not move, so a dynamic one
            // gets the convex hull of its vertices. The hull leaves meshIndices empty, and
            // TextureCoordAt then answers (0, 0).
            if (forDynamic || desc.convex) {
                auto hull = std::make_unique<btConvexHullShape>(record.meshVertices[0].m_floats,
                                                                static_cast<int>(record.meshVertices.size()),
                                                                static_cast<int>(sizeof(btVector3)));
                hull->setMargin(kMeshMargin);
                record.shape = std::move(hull);
            } else {
                // The hull copies its points, but btTriangleIndexVertexArray keeps bare pointers
                // to the indices and vertices. Both must stay in place, unresized, for as long as
                // the shape is used.
                record.meshIndices = mesh.triangles;
                record.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(record.meshIndices.size() / 3), record.meshIndices.data(),
                    static_cast<int>(3 * sizeof(int)), static_cast<int>(record.meshVertices.size()),
                    record.meshVertices[0].m_floats, static_cast<int>(sizeof(btVector3)));
                auto triangles = std::make_unique<btBvhTriangleMeshShape>(record.meshArray.get(), true);
                triangles->setMargin(kMeshMargin);
                record.shape = std::move(triangles);
            }
            break;
        }
    }
    record.shape->setUserIndex(static_cast<int>(record.id));
    // Leads from a shape back to its record, which must therefore not move while the shape is in
    // use.
    record.shape->setUserPointer(&record);
    // ResizeShape and TextureCoordAt pick their casts from this copy, so it must describe the
    // shape just built.
    record.desc = desc;
    record.builtScale = scale;
    record.builtForDynamic = forDynamic;
    record.shapeBuilt = true;
}

// Takes a world-space hit and returns its texture coordinate. Boxes work it out from the face that
// was hit, triangle meshes by blending the corners' uv. Spheres, capsules, hulls and hits without
// a triangle index give (0, 0).
glm::vec2 PhysicsScene::TextureCoordAt(const ColliderRecord& record, const btTransform& shapeWorld,
                                       const glm::vec3& point, const glm::vec3& normal,
                                       int triangleIndex) const {
    if (record.desc.kind == ShapeKind::Box) {
        const auto* box = static_cast<const btBoxShape*>(record.shape.get());
        const glm::vec3 half = ToGlm(box->getHalfExtentsWithMargin());
        const glm::vec3 local = ToGlm(shapeWorld.invXform(ToBt(point)));
        // The basis is a pure rotation, so its transpose is its inverse and turns the world normal
        // into the box's space.
        const glm::vec3 n = ToGlm(shapeWorld.getBasis().transpose() * ToBt(normal));
        // The normal's largest component picks the face, with ties going to x, then y. On the -x
        // face an f.z of 0.25 gives u = 0.75.
        const glm::vec3 a = glm::abs(n);
        // Position across the box from 0 to 1: with half 2, a local 1 gives 0.75. The clamp takes
        // in points slightly off the surface, and kMinExtent keeps the divisor above zero.
        const glm::vec3 f = glm::clamp((local + half) / (2.0f * half), 0.0f, 1.0f);
        // As the drawn cube lays its faces out (engine/graphics/primitive_mesh.cpp): seen from
        // outside, u runs to the right and v up.
        if (a.x >= a.y && a.x >= a.z) return {n.x > 0.0f ? f.z : 1.0f - f.z, f.y};
        if (a.y >= a.z) return {f.x, n.y > 0.0f ? f.z : 1.0f - f.z};
        return {n.z < 0.0f ? f.x : 1.0f - f.x, f.y};
    }
    if (record.desc.kind == ShapeKind::Mesh && triangleIndex >= 0 && !record.meshIndices.empty()) {
        const MeshCollider& mesh = *record.desc.mesh;
        const std::size_t base = static_cast<std::size_t>(triangleIndex) * 3;
        // Blending needs one uv per vertex; a mesh without them, or an index past the list, gives
        // (0, 0).
        if (mesh.uv.size() != record.meshVertices.size() || base + 2 >= record.meshIndices.size())
            return glm::vec2(0.0f);
        const int i0 = record.meshIndices[base], i1 = record.meshIndices[base + 1],
                  i2 = record.meshIndices[base + 2];
        const glm::vec3 a = ToGlm(shapeWorld * record.meshVertices[static_cast<std::size_t>(i0)]);
        const glm::vec3 b = ToGlm(shapeWorld * record.meshVertices[static_cast<std::size_t>(i1)]);
        const glm::vec3 c = ToGlm(shapeWorld * record.meshVertices[static_cast<std::size_t>(i2)]);
        // Barycentric weights of the point in the triangle.
        const glm::vec3 e0 = b - a, e1 = c - a, p = point - a;
        // Solves p = v * e0 + w * e1 through dot products. On PlaneMesh(1, 1), triangle 0, 3, 2
        // and the point x = 0, z = 0.25 give den = 1, v = 0.25, w = 0.5 and u = 0.25, which blend
        // to the coordinate (0.5, 0.75).
        const float d00 = glm::dot(e0, e0), d01 = glm::dot(e0, e1), d11 = glm::dot(e1, e1);
        const float d20 = glm::dot(p, e0), d21 = glm::dot(p, e1);
        const float den = d00 * d11 - d01 * d01;
        // `den` is the squared length of the edges' cross product, near zero for a sliver or a
        // tiny triangle. The first corner's uv then stands in for the division.
        if (std::abs(den) < 1e-12f) return mesh.uv[static_cast<std::size_t>(i0)];
        const float v = (d11 * d20 - d01 * d21) / den;
        const float w = (d00 * d21 - d01 * d20) / den;
        const float u = 1.0f - v - w;
        return mesh.uv[static_cast<std::size_t>(i0)] * u + mesh.uv[static_cast<std::size_t>(i1)] * v +
               mesh.uv[static_cast<std::size_t>(i2)] * w;
    }
    return glm::vec2(0.0f);
}

}  // namespace eng::physics_detail
