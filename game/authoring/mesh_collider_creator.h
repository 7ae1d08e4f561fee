#pragma once
// Builds invisible collision volumes from the outlines of the ShapeCreator on this object or
// one of its parents: one child "Collider_<i>" per solid region (composite_shape.h), each with
// the region's prism mesh (named "GrassMeshCollider") in a MeshHolder, a disabled MeshRenderer
// in the colour `collMaterial`, a non-convex MeshCollider on that mesh and a kinematic
// RigidBody, on the layer that `colliderLayer` names.
//
//   { "type": "MeshColliderCreator", "height": 0.4, "colliderLayer": ["Default"],
//     "collMaterial": [0.3, 0.8, 0.4, 0.5] }
//
// UpdateMesh3D runs on demand (the authoring tool's `colliders` command, or the outlines'
// OnShapeModifiedCallbacks); the children it builds are ordinary content afterwards. Keep this
// object at its ShapeCreator's origin: the meshes are made in this object's space.
#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/physics/layer_set.h"
#include "engine/scene/component.h"

class ShapeCreator;

class MeshColliderCreator : public eng::Component {
public:
    eng::Ref<ShapeCreator> shapeCreator;  // found again by each rebuild
    // Our renderers' material is their colour; the built renderers start disabled.
    glm::vec4 collMaterial{0.3f, 0.8f, 0.4f, 0.5f};
    float height = 2.0f;
    // The built objects' layer: the (lowest) layer in the mask, Default when it is empty.
    eng::LayerSet colliderLayer;

    // Destroys every child and builds the colliders anew. Without a ShapeCreator it says so and
    // leaves the children as they are.
    void UpdateMesh3D();
    // Flips the renderer of each direct child on or off, to see the volumes while editing.
    void ShowHideVisuals();

    // The layer the built objects go on.
    int ColliderLayerIndex() const;
};
