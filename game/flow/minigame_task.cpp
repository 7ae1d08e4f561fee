#include "game/flow/minigame_task.h"

#include "game/core/messenger.h"

void MinigameTask::OnEnabled() {
    Messenger<SubtaskIdentifierPtr>::AddListener("OnMinigameTaskStart", {this, &MinigameTask::StartListener});
    Messenger<SubtaskIdentifierPtr>::AddListener("OnMinigameTaskDone", {this, &MinigameTask::DoneListener});
}

void MinigameTask::OnDisabled() {
    Messenger<SubtaskIdentifierPtr>::RemoveListener("OnMinigameTaskStart",
                                                    {this, &MinigameTask::StartListener});
    Messenger<SubtaskIdentifierPtr>::RemoveListener("OnMinigameTaskDone",
                                                    {this, &MinigameTask::DoneListener});
}
