// Registration of the outline and collider-building components.
#include "engine/content/registry.h"
#include "engine/physics/layer_set.h"
#include "game/authoring/mesh_collider_creator.h"
#include "game/authoring/shape_creator.h"

// Binds content keys and method names to members of the two components. The strings are what
// content files use, so changing one breaks files that name it, while a C++ member can be renamed
// as long as its string stays.
void RegisterShapeTypes() {
    auto& registry = eng::Registry::Instance();
    registry.Component<ShapeCreator>("ShapeCreator")
        .Field("shapes", &ShapeCreator::shapes)
        .Field("allowMultipleShapes", &ShapeCreator::allowMultipleShapes)
        .Field("handleRadius", &ShapeCreator::handleRadius)
        .Field("showShapesList", &ShapeCreator::showShapesList)
        .Field("showPointsList", &ShapeCreator::showPointsList)
        .Field("OnShapeModifiedCallbacks", &ShapeCreator::OnShapeModifiedCallbacks)
        .Method("OnShapeModified", &ShapeCreator::OnShapeModified)
        .Method("RefreshGoPosition", &ShapeCreator::RefreshGoPosition);
    // UpdateMesh3D is registered by name so that a ShapeCreator's callback list can trigger a
    // rebuild without its header knowing this class.
    registry.Component<MeshColliderCreator>("MeshColliderCreator")
        .Field("shapeCreator", &MeshColliderCreator::shapeCreator)
        .Field("collMaterial", &MeshColliderCreator::collMaterial)
        .Field("height", &MeshColliderCreator::height)
        .Field("colliderLayer", &MeshColliderCreator::colliderLayer)
        .Method("UpdateMesh3D", &MeshColliderCreator::UpdateMesh3D)
        .Method("ShowHideVisuals", &MeshColliderCreator::ShowHideVisuals);
}
