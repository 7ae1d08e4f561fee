#include "game/minigames/cleaning/trash_item.h"

#include "engine/core/ref.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_manager.h"
#include "game/core/event_names.h"
#include "game/core/gameplay_configuration.h"
#include "game/core/messenger.h"
#include "game/core/while_alive.h"
#include "game/services/haptics_manager.h"

void TrashItem::OnFirstFrame() { startPosition = transform().position(); }

void TrashItem::OnFrame() {
    const glm::vec3 position = transform().position();
    distance = glm::distance(position, startPosition);
    const bool farEnough = distance >= GameplayConfiguration::instance()->maxDistanceTillItemDissapear;
    if ((farEnough || position.y < 0.0f) && !isAnimating) PlayDissapearAnimation();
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
