#include "game/minigames/removal/car_removal_subtask.h"

#include "engine/core/log.h"

void CarRemovalSubtask::StartSubtask() { BroadcastOwnCamera(); }

void CarRemovalSubtask::SubtaskDone() {
    MinigameSubtask::SubtaskDone();
    eng::Log::Message("SubtaskDone CarRemoval");
}
