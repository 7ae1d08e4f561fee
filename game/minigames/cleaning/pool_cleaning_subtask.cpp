/*
 * Switches the pool's progress meter on at the start and off at the done button. SubtaskDone
 * leaves the meter alone, as the button's handler runs before it.
 */
#include "game/minigames/cleaning/pool_cleaning_subtask.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

void PoolCleaningSubtask::StartSubtask() {
    BroadcastOwnCamera();
    paintChangeProgress->calculateProgress = true;
}

void PoolCleaningSubtask::SubtaskDone() {
    MinigameSubtask::SubtaskDone();
    eng::Log::Message("SubtaskDone PoolCleaning");
}

void PoolCleaningSubtask::OnDoneButtonClicked() {
    if (auto* counter = object().FindInTree<PaintChangeProgress>(true)) counter->calculateProgress = false;
}
