/*
 * Links an item's safe zone to the subtask: it shows or hides the zone and passes completion
 * upwards.
 */
#include "game/minigames/removal/hot_item_pair.h"

#include "engine/scene/scene_object.h"
#include "game/minigames/removal/hot_item_drag_and_drop.h"
#include "game/minigames/removal/hot_item_safe_zone.h"
#include "game/minigames/removal/hot_item_subtask.h"

void HotItemPair::OnCreate() {
    hotItemDragAndDrop = eng::Ref<HotItemDragAndDrop>(object().FindInTree<HotItemDragAndDrop>());
    mySubtask = eng::Ref<HotItemSubtask>(object().FindInAncestors<HotItemSubtask>());
}

// Hiding also disables the zone's trigger, so no item can be placed before ShowEndZone.
void HotItemPair::OnFirstFrame() { endZone->SetZoneVisibility(false); }

void HotItemPair::ShowEndZone() { endZone->SetZoneVisibility(true); }

void HotItemPair::SetPairAsDone() {
    // Set before the subtask is told, so that this pair already reads as done during the call.
    isDone = true;
    mySubtask->OnHotItemDone();
}
