#include "game/minigames/removal/drunks_drag_and_drop.h"

#include "engine/camera/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/core/debug_lamps.h"
#include "game/flow/level_manager.h"
#include "game/minigames/removal/drunk.h"
#include "game/minigames/removal/rag_doll_controller.h"
#include "game/services/haptics_manager.h"
#include "game/tools/tool_controller.h"

void DrunksDragAndDrop::ShowInputState() const {
    if (DebugLamps::ShowDrunksInput != nullptr) DebugLamps::ShowDrunksInput(IsInputEnabled);
}

bool DrunksDragAndDrop::DrunksSubtaskIsCurrent() const {
    const LevelManager* levels = LevelManager::Existing();
    if (levels == nullptr || !levels->currentBuildingPlot) return false;
    const SubtaskIdentifierPtr& current = levels->currentBuildingPlot->currentSubtask;
    return current && current->MinigameTaskType == MinigameTaskType::Drunks;
}

void DrunksDragAndDrop::OnFrame() {
    ShowInputState();
    if (!IsInputEnabled || !DrunksSubtaskIsCurrent()) return;
    const eng::Input& input = world().input();
    if (input.ScenePointerHeld()) {
        const eng::Camera* camera = eng::Camera::main(world());
        if (camera == nullptr) return;
        const eng::Ray ray = camera->RayThroughPixel(input.pointerPosition());
        eng::RayHit hit;
        if (!currentDragRigidbody) {
            if (!eng::Physics::CastRay(ray, hit, 1000.0f, DrunkRagdollLayerMask)) return;
            hitPosition = hit.point;
            eng::Collider* collider = hit.collider.get();
            if (collider == nullptr || !collider->object().HasTag("RagDoll")) return;
            eng::RigidBody* body = collider->object().FindInAncestors<eng::RigidBody>();
            if (body == nullptr) return;  // every ragdoll collider has a body; a stray one grabs nothing
            // Only a sleeper is taken hold of. A woken drunk standing up or walking off keeps its
            // bones' tag, and one standing over the sleeper the finger went for would otherwise
            // be held instead, its animated bones deaf to the spring, for as long as the finger
            // stays down.
            const Drunk* owner = body->object().FindInAncestors<Drunk>();
            if (owner != nullptr && !owner->isEnable) return;
            // A drunk lain still long enough is frozen: it must move under the hand from the start.
            if (auto* ragdoll = body->object().FindInAncestors<RagDollController>()) ragdoll->Thaw();
            HapticsManager::instance()->TriggerLightImpact();
            currentDragRigidbody = eng::Ref<eng::RigidBody>(*body);
            itemPositionTouchOffset = body->position() - hitPosition + itemPositionGroundOffset;
            grabPoint_ =
                glm::vec3(glm::inverse(body->transform().localToWorld()) * glm::vec4(hitPosition, 1.0f));
            springJoint->attachedBody = currentDragRigidbody;
        } else {
            if (!eng::Physics::CastRay(ray, hit, 1000.0f, LayerMask)) return;
            hitPosition = hit.point;
        }
        // Held, the drunk is never at rest.
        if (auto* ragdoll = currentDragRigidbody->object().FindInAncestors<RagDollController>())
            ragdoll->Thaw();
        springHolderRB->SetPosition(hitPosition + itemPositionTouchOffset);
    } else if (input.ScenePointerReleased()) {
        ReleaseItem();
    }
}

void DrunksDragAndDrop::OnAfterFrame() {
    ToolController* tools = ToolController::Existing();
    if (!currentDragRigidbody || tools == nullptr || tools->CurrentTool != ToolType::Mobilizer ||
        !tools->currentToolTransform)
        return;
    const glm::vec3 grab(currentDragRigidbody->transform().localToWorld() * glm::vec4(grabPoint_, 1.0f));
    const glm::vec3 at = tools->currentToolTransform->position();
    tools->PlaceTool({grab.x, at.y, grab.z});
}

void DrunksDragAndDrop::ReleaseItem() {
    currentDragRigidbody = {};
    if (springJoint) springJoint->attachedBody = {};
}
