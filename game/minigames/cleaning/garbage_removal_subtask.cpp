#include "game/minigames/cleaning/garbage_removal_subtask.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_set.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/core/event_names.h"
#include "game/core/messenger.h"
#include "game/minigames/cleaning/trash_item.h"

void GarbageRemovalSubtask::OnCreate() {
    MinigameSubtask::OnCreate();
    startCount = static_cast<int>(trashItems.size());
}

void GarbageRemovalSubtask::OnEnabled() {
    subscription_.Listen(EventName::OnTrashRemoved, this, &GarbageRemovalSubtask::CalculateProgress);
}

void GarbageRemovalSubtask::StartSubtask() {
    BroadcastOwnCamera();
    Messenger<::SubtaskPlacement>::Broadcast(EventName::OnActiveFloorChange, SubtaskPlacement);
    FindRoom();
    EnableWatch(true);
}

void GarbageRemovalSubtask::SubtaskDone() {
    MinigameSubtask::SubtaskDone();
    isDone_ = true;
    EnableWatch(false);
    eng::Log::Message("SubtaskDone GarbageRemoval");
}

void GarbageRemovalSubtask::FindRoom() {
    room_.reset();
    if (SubtaskPlacement == ::SubtaskPlacement::Outdoor || !ToolCenterPositionTransform) return;
    eng::RayHit hit;
    const int floors = eng::LayerSet::Named("Default");
    if (!eng::Physics::CastRay(ToolCenterPositionTransform->position(), {0.0f, -1.0f, 0.0f}, hit, 3.0f,
                               floors, eng::TriggerHits::Skip) ||
        !hit.collider) {
        eng::Log::Warning(object().name() + ": no floor under the tool centre; the room rule is off");
        return;
    }
    const eng::BoxCollider* box = hit.collider->object().Find<eng::BoxCollider>();
    if (box == nullptr) return;
    const glm::mat4& toWorld = box->object().transform().localToWorld();
    glm::vec2 low(1e9f);
    glm::vec2 high(-1e9f);
    for (const float x : {-0.5f, 0.5f})
        for (const float z : {-0.5f, 0.5f}) {
            const glm::vec3 local = box->center + box->size * glm::vec3(x, 0.0f, z);
            const glm::vec4 corner = toWorld * glm::vec4(local, 1.0f);
            low = glm::min(low, glm::vec2(corner.x, corner.z));
            high = glm::max(high, glm::vec2(corner.x, corner.z));
        }
    room_ = glm::vec4(low, high);
}

bool GarbageRemovalSubtask::AtTheWalls(const glm::vec3& position) const {
    if (!room_) return false;
    return position.x < room_->x + kWallReach || position.z < room_->y + kWallReach ||
           position.x > room_->z - kWallReach || position.z > room_->w - kWallReach;
}

void GarbageRemovalSubtask::EnableWatch(bool enable) {
    for (const auto& piece : trashItems) {
        if (!piece) continue;  // a piece destroyed by something else
        if (TrashItem* watch = piece->object().Find<TrashItem>()) watch->SetEnabled(enable);
    }
}

void GarbageRemovalSubtask::CalculateProgress(eng::Ref<eng::Transform> trashTR) {
    const auto listed = std::find(trashItems.begin(), trashItems.end(), trashTR);
    if (!trashTR || listed == trashItems.end()) return;
    trashItems.erase(listed);
    eng::Log::Message("Message Recived");
    world().Destroy(trashTR->object());
    // A piece that was still shrinking when the done button ended the subtask goes too, but
    // reports nothing: the progress now belongs to the next subtask.
    if (isDone_) return;
    const float remaining = static_cast<float>(trashItems.size());
    const float progress =
        (remaining - static_cast<float>(startCount)) / (0.0f - static_cast<float>(startCount));
    Messenger<float>::Broadcast(EventName::OnGUIProgressChanged, progress);
}
