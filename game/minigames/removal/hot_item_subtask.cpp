#include "game/minigames/removal/hot_item_subtask.h"

#include "engine/core/log.h"
#include "game/core/event_names.h"
#include "game/core/messenger.h"

void HotItemSubtask::StartSubtask() {
    BroadcastOwnCamera();
    Messenger<::SubtaskPlacement>::Broadcast(EventName::OnActiveFloorChange, SubtaskPlacement);
}

void HotItemSubtask::SubtaskDone() {
    MinigameSubtask::SubtaskDone();
    eng::Log::Message("SubtaskDone HotItem");
}
