/*
 * Hooks both bus events up on enabling, through forwarders that reach the derived kind's
 * overrides.
 */
#include "game/flow/minigame_task.h"

#include "game/core/event_names.h"

void MinigameTask::OnEnabled() {
    subscription_.Listen(EventName::OnMinigameTaskStart, this, &MinigameTask::StartListener);
    subscription_.Listen(EventName::OnMinigameTaskDone, this, &MinigameTask::DoneListener);
}
