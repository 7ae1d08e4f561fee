/*
 * Rebuilds collision children from drawn outlines. UpdateMesh3D looks up the ShapeCreator, lets
 * CompositeMultiShape make the prism meshes, and only then removes the old children and adds one
 * per mesh. ShowHideVisuals works on the renderers that a rebuild leaves disabled.
 */
#include "game/authoring/mesh_collider_creator.h"

#include <string>

#include "engine/core/log.h"
#include "engine/geometry/mesh_holder.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/authoring/composite_shape.h"
#include "game/authoring/shape_creator.h"
#include "game/core/transform_ex.h"

int MeshColliderCreator::ColliderLayerIndex() const {
    const auto bits = static_cast<unsigned>(colliderLayer.value);
    // Scans from bit 0 upwards, so the lowest set bit wins: a mask of 20 has bits 2 and 4 set and
    // gives layer 2. A mask of 0 falls through to layer 0.
    for (int layer = 0; layer < 32; ++layer) {
        if ((bits >> layer & 1u) != 0) return layer;
    }
    return 0;
}

void MeshColliderCreator::UpdateMesh3D() {
    ShapeCreator* found = object().FindInAncestors<ShapeCreator>();
    shapeCreator = eng::Ref<ShapeCreator>(found);
    if (found == nullptr) {
        eng::Log::Error(
            "MeshColliderCreator on '" + object().name() +
            "': no ShapeCreator on the object or its parents; the colliders are left as they are");
        return;
    }
    eng::Log::Message("UpdateMesh");
    CompositeMultiShape multiShape(found->shapes);
    const auto meshes = multiShape.GetMeshesWithHeight(height);
    // The old children go before new ones are created, so a rebuild does not add to the previous
    // set. Anything else parented here goes with them.
    TransformEx::QF_DestroyImmediateAllChildren(transform());
    const int layer = ColliderLayerIndex();
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        eng::SceneObject& child = world().CreateObject("Collider_" + std::to_string(i), &transform());
        child.SetLayer(layer);
        meshes[i]->SetName("GrassMeshCollider");
        child.AddComponent<eng::MeshHolder>().SetMesh(meshes[i]);
        auto& renderer = child.AddComponent<eng::MeshRenderer>();
        renderer.color = collMaterial;
        renderer.SetMesh(meshes[i]);
        renderer.SetEnabled(false);
        auto& collider = child.AddComponent<eng::MeshCollider>();
        collider.convex = false;
        collider.trigger = false;
        collider.useRendererMesh = true;
        child.AddComponent<eng::RigidBody>().kinematic = true;
    }
}

void MeshColliderCreator::ShowHideVisuals() {
    for (eng::Transform* child : transform().children()) {
        // Children without a renderer are skipped. Each renderer flips from its own state, so a
        // mixed set stays mixed.
        if (auto* renderer = child->object().Find<eng::MeshRenderer>())
            renderer->SetEnabled(!renderer->enabled());
    }
}
