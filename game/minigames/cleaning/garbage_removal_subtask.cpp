/*
 * Counts an area's pieces down: startCount is fixed at creation while trashItems shrinks with each
 * removal, and the two together give the progress. Starting the subtask switches the pieces'
 * watches on, removals then arrive over the bus, and finishing switches the remaining watches off.
 */
#include "game/minigames/cleaning/garbage_removal_subtask.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/core/event_names.h"
#include "game/core/messenger.h"
#include "game/minigames/cleaning/trash_item.h"

void GarbageRemovalSubtask::OnCreate() {
    MinigameSubtask::OnCreate();
    // The list has to be complete by now, because this count is taken once and stays the divisor
    // of every later progress.
    startCount = static_cast<int>(trashItems.size());
}

void GarbageRemovalSubtask::OnEnabled() {
    subscription_.Listen(EventName::OnTrashRemoved, this, &GarbageRemovalSubtask::CalculateProgress);
}

void GarbageRemovalSubtask::StartSubtask() {
    BroadcastOwnCamera();
    Messenger<::SubtaskPlacement>::Broadcast(EventName::OnActiveFloorChange, SubtaskPlacement);
    EnableWatch(true);
}

void GarbageRemovalSubtask::SubtaskDone() {
    MinigameSubtask::SubtaskDone();
    isDone_ = true;
    EnableWatch(false);
    eng::Log::Message("SubtaskDone GarbageRemoval");
}

void GarbageRemovalSubtask::EnableWatch(bool enable) {
    for (const auto& piece : trashItems) {
        if (!piece) continue;  // a piece destroyed by something else
        if (TrashItem* watch = piece->object().Find<TrashItem>()) watch->SetEnabled(enable);
    }
}

void GarbageRemovalSubtask::CalculateProgress(eng::Ref<eng::Transform> trashTR) {
    const auto listed = std::find(trashItems.begin(), trashItems.end(), trashTR);
    // An empty reference could match an entry that has itself gone empty, so it is turned away
    // even when the search finds one.
    if (!trashTR || listed == trashItems.end()) return;
    trashItems.erase(listed);
    eng::Log::Message("Message Recived");
    world().Destroy(trashTR->object());
    // A piece that was still shrinking when the done button ended the subtask goes too, but
    // reports nothing: the progress now belongs to the next subtask.
    if (isDone_) return;
    const float remaining = static_cast<float>(trashItems.size());
    // With 8 pieces at the start and 6 left this is (6 - 8) / (0 - 8) = 0.25, and with none left
    // it is 1.
    const float progress =
        (remaining - static_cast<float>(startCount)) / (0.0f - static_cast<float>(startCount));
    Messenger<float>::Broadcast(EventName::OnGUIProgressChanged, progress);
}
