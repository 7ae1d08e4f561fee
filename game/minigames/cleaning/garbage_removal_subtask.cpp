#include "game/minigames/cleaning/garbage_removal_subtask.h"

#include "engine/core/log.h"
#include "game/core/event_names.h"
#include "game/core/messenger.h"

void GarbageRemovalSubtask::OnCreate() {
    MinigameSubtask::OnCreate();
    startCount = static_cast<int>(trashItems.size());
}

void GarbageRemovalSubtask::StartSubtask() {
    BroadcastOwnCamera();
    Messenger<::SubtaskPlacement>::Broadcast(EventName::OnActiveFloorChange, SubtaskPlacement);
}

void GarbageRemovalSubtask::SubtaskDone() {
    MinigameSubtask::SubtaskDone();
    eng::Log::Message("SubtaskDone GarbageRemoval");
}
