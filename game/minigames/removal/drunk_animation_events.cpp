/*
 * Only raises a flag: Drunk::OnFrame does the walking, and without a Drunk among the ancestors
 * nothing happens.
 */
#include "game/minigames/removal/drunk_animation_events.h"

#include "engine/scene/scene_object.h"
#include "game/minigames/removal/drunk.h"

void DrunkAnimationEvents::OnIdleDone() {
    if (Drunk* drunk = object().FindInAncestors<Drunk>()) drunk->isWalking = true;
}
