#include "game/minigames/cleaning/trash_item.h"

#include "engine/camera/camera.h"
#include "engine/core/ref.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_manager.h"
#include "game/core/event_names.h"
#include "game/core/gameplay_configuration.h"
#include "game/core/messenger.h"
#include "game/core/while_alive.h"
#include "game/minigames/cleaning/garbage_removal_subtask.h"
#include "game/services/haptics_manager.h"

void TrashItem::OnFirstFrame() {
    startPosition = transform().position();
    if (auto* owner = object().FindInAncestors<GarbageRemovalSubtask>())
        subtask_ = eng::Ref<GarbageRemovalSubtask>(*owner);
}

void TrashItem::OnFrame() {
    const glm::vec3 position = transform().position();
    distance = glm::distance(position, startPosition);
    const bool farEnough = distance >= GameplayConfiguration::instance()->maxDistanceTillItemDissapear;
    // Indoors: blown to a wall or out of the room; anywhere: blown out of the picture, beyond
    // the blower's reach. Both once it has been blown at all (a piece may lie by a wall from the
    // start).
    const bool blown = subtask_ && distance >= kMovedAtAll;
    const bool away = blown && (subtask_->AtTheWalls(position) || OutOfView(position));
    if ((farEnough || away || position.y < 0.0f) && !isAnimating) PlayDissapearAnimation();
}

bool TrashItem::OutOfView(const glm::vec3& position) {
    const eng::Camera* camera = eng::Camera::main(world());
    if (camera == nullptr) return false;
    const glm::vec3 p = camera->ProjectToScreen(position);
    const eng::Screen& screen = world().screen();
    return p.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x > static_cast<float>(screen.width) ||
           p.y > static_cast<float>(screen.height);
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
