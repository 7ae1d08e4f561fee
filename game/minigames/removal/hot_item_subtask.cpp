/*
 * Opens the zones and the dragging together at the start, then waits for the zones: a placed item
 * marks its pair done, the pair calls OnHotItemDone, and the new share is broadcast. A full share
 * does not end the subtask here; SubtaskDone has to be called from outside.
 */
#include "game/minigames/removal/hot_item_subtask.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "game/core/event_names.h"
#include "game/core/messenger.h"
#include "game/minigames/removal/hot_item_drag_and_drop.h"
#include "game/minigames/removal/hot_item_pair.h"
#include "game/services/game_sounds.h"
#include "game/services/haptics_manager.h"

void HotItemSubtask::OnCreate() {
    MinigameSubtask::OnCreate();
    AllHotItemPairs.clear();
    for (HotItemPair* pair : object().FindAllInTree<HotItemPair>()) AllHotItemPairs.emplace_back(*pair);
    // The member bears the type's name and hides it inside this class, so the type needs the
    // leading ::.
    HotItemDragAndDrop = eng::Ref<::HotItemDragAndDrop>(object().Find<::HotItemDragAndDrop>());
}

void HotItemSubtask::StartSubtask() {
    BroadcastOwnCamera();
    HotItemDragAndDrop->IsEnabled = true;
    for (const auto& pair : AllHotItemPairs) pair->ShowEndZone();
    Messenger<::SubtaskPlacement>::Broadcast(EventName::OnActiveFloorChange, SubtaskPlacement);
}

void HotItemSubtask::SubtaskDone() {
    MinigameSubtask::SubtaskDone();
    HotItemDragAndDrop->IsEnabled = false;
    eng::Log::Message("SubtaskDone HotItem");
}

void HotItemSubtask::OnHotItemDone() {
    // Counted afresh from the flags, so a pair that reports twice still counts once; two done of
    // three give about 0.67.
    int done = 0;
    for (const auto& pair : AllHotItemPairs) done += pair && pair->isDone ? 1 : 0;
    HapticsManager::instance()->TriggerSuccess();
    PlayGameSound(GameSound::Hiss);
    // A pair outside the list (inactive when the subtask was created) has no share to report.
    if (AllHotItemPairs.empty()) return;
    progress = static_cast<float>(done) / static_cast<float>(AllHotItemPairs.size());
    Messenger<float>::Broadcast(EventName::OnGUIProgressChanged, progress);
}
