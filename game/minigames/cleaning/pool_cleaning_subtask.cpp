/*
 * Starting the pool hands over the camera, then lets the meter count on its own frames.
 */
#include "game/minigames/cleaning/pool_cleaning_subtask.h"

#include "engine/core/log.h"

void PoolCleaningSubtask::StartSubtask() {
    BroadcastOwnCamera();
    paintChangeProgress->calculateProgress = true;
}

void PoolCleaningSubtask::SubtaskDone() {
    MinigameSubtask::SubtaskDone();
    eng::Log::Message("SubtaskDone PoolCleaning");
}
