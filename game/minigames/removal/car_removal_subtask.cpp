/*
 * A landing takes two steps in a fixed order: the car first calls NoteOwnLanding, then broadcasts
 * CarHasLanded, which arrives at SetWinState. The message names no car, so the flag noted
 * beforehand is what tells this subtask's landing from another's.
 */
#include "game/minigames/removal/car_removal_subtask.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_manager.h"
#include "game/core/event_names.h"
#include "game/core/gameplay_configuration.h"
#include "game/core/messenger.h"
#include "game/core/while_alive.h"

void CarRemovalSubtask::OnEnabled() {
    subscription_.Listen(EventName::CarHasLanded, this, &CarRemovalSubtask::SetWinState);
}

void CarRemovalSubtask::StartSubtask() {
    running_ = true;
    BroadcastOwnCamera();
}

void CarRemovalSubtask::SubtaskDone() {
    // Cleared before the base class finishes, so a landing reported during that work no longer
    // counts.
    running_ = false;
    MinigameSubtask::SubtaskDone();
    eng::Log::Message("SubtaskDone CarRemoval");
}

void CarRemovalSubtask::SetWinState(bool isWin) {
    if (isSent || !isWin || !running_ || !ownLanding_) return;
    // Dropped with the subtask: a plot gone meanwhile must not report into the next one.
    eng::Tweens(world()).CallAfterInPlay(
        GameplayConfiguration::instance()->hideCraneTime, WhileAlive(*this, [](CarRemovalSubtask&) {
            Messenger<float>::Broadcast(EventName::OnGUIProgressChanged, 1.0f);
        }));
    // Set when the report is scheduled, so a second landing within hideCraneTime schedules no
    // second one.
    isSent = true;
}

CarRemovalSubtask* CarRemovalSubtask::OwnerOf(eng::SceneObject& object) {
    for (eng::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (auto* subtask = t->object().Find<CarRemovalSubtask>()) return subtask;
    }
    return nullptr;
}
