/*
 * Connects colliders to the physics world and describes their shapes in a common form. Enabling a
 * collider adds it to its world's PhysicsWorld and disabling removes it. Each kind packs its
 * fields into a ShapeDesc through Describe, and SameShape compares live fields with an earlier
 * scan in the same packing. A mesh collider can first pull its triangles from the object's
 * renderer in Refresh, and then reports them by pointer, version and counts.
 */
#include "engine/physics/collider.h"

#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"

namespace eng {

Ref<RigidBody> Collider::attachedRigidBody() const {
    // Asked every step by pushes and grips: a visit, not a list per object.
    for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
        // The visit runs over every body on the object, so the null test keeps the first live one.
        // An object whose bodies are all not live does not end the walk; the search goes on to its
        // parent.
        RigidBody* live = nullptr;
        t->object().ForEach<RigidBody>([&live](RigidBody& body) {
            if (live == nullptr && body.isLive()) live = &body;
        });
        if (live != nullptr) return Ref<RigidBody>(live);
    }
    return {};
}

void Collider::OnEnabled() { PhysicsWorld::Of(world()).Add(*this); }

void Collider::OnDisabled() {
    if (auto* physics = world().FindModule<PhysicsWorld>()) physics->Remove(*this);
}

namespace physics_detail {

// True only when the fields surely equal the scan. The packing must stay in step with the Describe
// methods: a capsule of radius 0.5, height 2 and direction 1 compares as (0.5, 2, 1). The casts
// rely on scan.kind being this collider's own kind, and a mesh never counts as the same here.
bool SameShape(const Collider& collider, const ColliderScan& scan) {
    if (!scan.known || collider.trigger != scan.trigger || collider.center != scan.center) return false;
    switch (scan.kind) {
        case ShapeKind::Box:
            return static_cast<const BoxCollider&>(collider).size == scan.size;
        case ShapeKind::Sphere:
            return glm::vec3(static_cast<const SphereCollider&>(collider).radius, 0.0f, 0.0f) == scan.size;
        case ShapeKind::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            return glm::vec3(capsule.radius, capsule.height, static_cast<float>(capsule.direction)) ==
                   scan.size;
        }
        case ShapeKind::Mesh:
            return false;
    }
    return false;
}

}  // namespace physics_detail

void BoxCollider::Describe(physics_detail::ShapeDesc& desc) const {
    desc.kind = physics_detail::ShapeKind::Box;
    desc.center = center;
    desc.size = size;
}

void SphereCollider::Describe(physics_detail::ShapeDesc& desc) const {
    desc.kind = physics_detail::ShapeKind::Sphere;
    desc.center = center;
    desc.size = glm::vec3(radius, 0.0f, 0.0f);
}

void CapsuleCollider::Describe(physics_detail::ShapeDesc& desc) const {
    desc.kind = physics_detail::ShapeKind::Capsule;
    desc.center = center;
    desc.size = glm::vec3(radius, height, static_cast<float>(direction));
}

void MeshCollider::Describe(physics_detail::ShapeDesc& desc) const {
    desc.kind = physics_detail::ShapeKind::Mesh;
    desc.center = center;
    // Vertices are not copied or compared: an edit in place that keeps both counts shows only
    // through meshVersion_.
    desc.mesh = this;
    desc.meshVersion = meshVersion_;
    desc.meshVertexCount = vertices.size();
    desc.meshIndexCount = triangles.size();
    desc.convex = convex;
}

void MeshCollider::Refresh() {
    if (!useRendererMesh) return;
    const MeshRenderer* renderer = object().Find<MeshRenderer>();
    if (renderer == nullptr) return;
    const std::shared_ptr<const Mesh> mesh = renderer->sharedMesh();
    if (!mesh) return;
    // The copy is skipped only if the source mesh, its sizes and this collider's own version are
    // all as the last copy left them.
    if (mesh.get() == copiedMesh_ && mesh->vertices().size() == copiedVertices_ &&
        mesh->indices().size() == copiedIndices_ && copiedVersion_ == meshVersion_)
        return;
    vertices.clear();
    uv.clear();
    for (const Vertex& v : mesh->vertices()) {
        vertices.push_back(v.position);
        uv.push_back(v.uv);
    }
    triangles.assign(mesh->indices().begin(), mesh->indices().end());
    MarkMeshChanged();
    copiedMesh_ = mesh.get();
    copiedVertices_ = mesh->vertices().size();
    copiedIndices_ = mesh->indices().size();
    // Read after MarkMeshChanged, so that a version moved by this copy is not taken for a later
    // edit.
    copiedVersion_ = meshVersion_;
}

void MeshCollider::SetMesh(const CollisionMesh& mesh) {
    vertices = mesh.vertices;
    triangles = mesh.triangles;
    uv = mesh.uv;
    MarkMeshChanged();
}

CollisionMesh PlaneMesh(float width, float depth) {
    const float x = width * 0.5f;
    const float z = depth * 0.5f;
    CollisionMesh mesh;
    mesh.vertices = {{-x, 0.0f, -z}, {x, 0.0f, -z}, {x, 0.0f, z}, {-x, 0.0f, z}};
    mesh.uv = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    // Both triangles wind so that their normals point to +y by the right-hand rule. The quad is
    // centred on the origin: width 4 and depth 2 span x from -2 to 2 and z from -1 to 1.
    mesh.triangles = {0, 3, 2, 0, 2, 1};
    return mesh;
}

}  // namespace eng
