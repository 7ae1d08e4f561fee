#include "game/minigames/cleaning/trash_item.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_manager.h"
#include "game/core/event_names.h"
#include "game/core/gameplay_configuration.h"
#include "game/core/messenger.h"
#include "game/core/while_alive.h"
#include "game/minigames/cleaning/blower_controller.h"
#include "game/minigames/cleaning/garbage_removal_subtask.h"
#include "game/services/haptics_manager.h"
#include "game/tools/tool_controller.h"

void TrashItem::OnFirstFrame() {
    startPosition = transform().position();
    if (auto* owner = object().FindInAncestors<GarbageRemovalSubtask>())
        subtask_ = eng::Ref<GarbageRemovalSubtask>(*owner);
}

void TrashItem::OnFrame() {
    const glm::vec3 position = transform().position();
    distance = glm::distance(position, startPosition);
    const bool farEnough = distance >= GameplayConfiguration::instance()->maxDistanceTillItemDissapear;
    // Indoors: blown to a wall or out of the room; anywhere: blown out of the picture, or past
    // where the blower's air can reach from the edge of the tool's box. All once it has been
    // blown at all (a piece may lie by a wall from the start).
    const bool blown = subtask_ && distance >= kMovedAtAll;
    const bool away =
        blown && (subtask_->AtTheWalls(position) || OutOfView(position) || OutOfReach(position));
    if ((farEnough || away || position.y < 0.0f) && !isAnimating) PlayDissapearAnimation();
}

bool TrashItem::OutOfView(const glm::vec3& position) {
    const eng::Camera* camera = eng::Camera::main(world());
    return camera != nullptr && !camera->Shows(position);
}

bool TrashItem::OutOfReach(const glm::vec3& position) {
    const ToolController* tools = ToolController::instance();
    if (tools == nullptr || !tools->isToolEnabled || !tools->currentToolTransform) return false;
    const BlowerController* blower = tools->currentToolTransform->object().FindInTree<BlowerController>();
    if (blower == nullptr) return false;
    const eng::SphereCollider* air = blower->object().Find<eng::SphereCollider>();
    if (air == nullptr) return false;
    // How far the point lies outside the box the tool moves in, over the ground.
    const float dx = std::max({tools->POS_MIN_X - position.x, 0.0f, position.x - tools->POS_MAX_X});
    const float dz = std::max({tools->POS_MIN_Z - position.z, 0.0f, position.z - tools->POS_MAX_Z});
    return dx * dx + dz * dz > air->radius * air->radius;
}

void TrashItem::PlayDissapearAnimation() {
    isAnimating = true;
    HapticsManager::instance()->TriggerLightImpact();
    // The tween is bound to the transform: a piece destroyed while it shrinks takes it along.
    eng::Tweens(world())
        .Scale(transform(), 0.0f, GameplayConfiguration::instance()->animationTimer)
        .OnDone(WhileAlive(*this, [](TrashItem& item) {
            Messenger<eng::Ref<eng::Transform>>::Broadcast(EventName::OnTrashRemoved,
                                                           eng::Ref<eng::Transform>(item.transform()));
        }));
}
