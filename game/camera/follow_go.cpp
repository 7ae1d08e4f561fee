/*
 * Moves the object on each frame that following is on, to the followed transform's position plus
 * the offset, at once or damped over game time.
 */
#include "game/camera/follow_go.h"

#include "engine/scene/world.h"
#include "engine/tween/damp_towards.h"

void FollowGO::OnFirstFrame() { moveOffset = transform().position() - followGO->position(); }

void FollowGO::OnFrame() {
    // While following is off, targetPosition keeps its last value.
    if (!follow) return;
    targetPosition = followGO->position() + moveOffset;
    if (!smooth) {
        transform().SetPosition(targetPosition);
        return;
    }
    transform().SetPosition(eng::DampTowards(transform().position(), targetPosition, velocity, damp,
                                             world().clock().gameDelta()));
}
