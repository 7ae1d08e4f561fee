#include "game/minigames/removal/hot_item_drag_and_drop.h"

#include "engine/camera/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/camera/camera_manager.h"
#include "game/minigames/removal/hot_item_pair.h"
#include "game/services/haptics_manager.h"
#include "game/tools/tool_controller.h"

void HotItemDragAndDrop::OnFirstFrame() {
    if (CameraManager::instance) {
        if (eng::Ref<eng::Camera> camera = CameraManager::instance->GetMainCamera())
            camTransform = eng::Ref<eng::Transform>(camera->transform());
    }
}

void HotItemDragAndDrop::OnFrame() {
    const ToolController* tools = ToolController::Existing();
    if (!IsEnabled || tools == nullptr || tools->CurrentTool != ToolType::MagnifyingGlass) return;
    const eng::Input& input = world().input();
    if (input.ScenePointerHeld()) {
        const eng::Camera* camera = eng::Camera::main(world());
        if (camera == nullptr) return;
        const eng::Ray ray = camera->RayThroughPixel(input.pointerPosition());
        if (!hotItemTR) {
            PickUp(ray);
        } else {
            Carry(ray);
        }
    } else if (input.ScenePointerReleased()) {
        ReleaseItem();
    }
}

void HotItemDragAndDrop::PickUp(const eng::Ray& ray) {
    eng::RayHit hit;
    if (!eng::Physics::CastRay(ray, hit, kRayLength, HotItemLayerMask)) return;
    hitPosition = hit.point;
    eng::SceneObject& touched = hit.collider->object();
    if (!touched.HasTag("HotItem")) return;
    HapticsManager::instance()->TriggerLightImpact();
    hotItemTR = eng::Ref<eng::Transform>(touched.transform());
    currentHotItemPair = eng::Ref<HotItemPair>(touched.FindInAncestors<HotItemPair>());
    // From the surface under the finger, which the item will follow (see the header); from the
    // touched point when there is no surface there. The surface is looked for beyond the touched
    // point: the first one along the whole ray can be in front of the item (the top of a room's
    // low front wall, seen just over the item behind it), and an offset measured from there sank
    // the item by the wall's height for as long as it was held, out of every zone's reach.
    glm::vec3 surface = hit.point;
    SurfaceUnder(eng::Ray{hit.point, ray.direction}, surface);
    itemPositionTouchOffset = hotItemTR->position() - surface + itemPositionGroundOffset;
}

void HotItemDragAndDrop::Carry(const eng::Ray& ray) {
    glm::vec3 point;
    if (!SurfaceUnder(ray, point)) return;  // over nothing to lie on: the item waits
    hitPosition = point;
    hotItemTR->SetPosition(hitPosition + itemPositionTouchOffset);
}

// Only the first hit is judged, so a wall in front of a floor means no surface. Level ground has a
// normal y of 1, a 45 degree slope about 0.71 and a wall 0. The point is written only on success.
bool HotItemDragAndDrop::SurfaceUnder(const eng::Ray& ray, glm::vec3& point) const {
    eng::RayHit hit;
    if (!eng::Physics::CastRay(ray, hit, kRayLength, LayerMask)) return false;
    if (hit.normal.y < kMinSurfaceUp) return false;
    point = hit.point;
    return true;
}

// Forgets the item without moving it. HotItemSafeZone relies on this when it places a held item:
// Carry would otherwise overwrite the glide's position each frame.
void HotItemDragAndDrop::ReleaseItem() {
    hotItemTR = {};
    currentHotItemPair = {};
}

void HotItemDragAndDrop::OnAfterFrame() {
    ToolController* tools = ToolController::Existing();
    if (!hotItemTR || tools == nullptr || tools->CurrentTool != ToolType::MagnifyingGlass ||
        !tools->currentToolTransform)
        return;
    const glm::vec3 item = hotItemTR->position();
    tools->PlaceTool({item.x, tools->currentToolTransform->position().y, item.z});
}
