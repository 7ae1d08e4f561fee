#include "game/minigames/removal/drunks_subtask.h"

#include "engine/core/log.h"

void DrunksSubtask::StartSubtask() { BroadcastOwnCamera(); }

void DrunksSubtask::SubtaskDone() {
    MinigameSubtask::SubtaskDone();
    eng::Log::Message("SubtaskDone Drunks");
}
