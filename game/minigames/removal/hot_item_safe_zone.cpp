#include "game/minigames/removal/hot_item_safe_zone.h"

#include "engine/content/layers.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_manager.h"
#include "game/minigames/removal/hot_item_drag_and_drop.h"
#include "game/minigames/removal/hot_item_pair.h"
#include "game/minigames/removal/hot_item_subtask.h"

void HotItemSafeZone::OnCreate() {
    hotItemPair = eng::Ref<HotItemPair>(object().FindInAncestors<HotItemPair>());
    collider = eng::Ref<eng::Collider>(object().Find<eng::Collider>());
}

void HotItemSafeZone::SetZoneVisibility(bool visible) {
    if (!collider) collider = eng::Ref<eng::Collider>(object().Find<eng::Collider>());
    collider->SetEnabled(visible);
    visuals->Switch(visible);
}

void HotItemSafeZone::OnTriggerBegin(eng::Collider& other) {
    if (capactiy <= 0 || !other.object().HasTag("HotItem")) return;
    eng::Transform& item = other.transform();
    // The item that came in is the one placed. It is normally the held one; an item that got in
    // some other way (lying where a zone appeared) is placed too, and the finger keeps what it
    // holds, rather than a held item elsewhere flying here while the one inside stays pickable.
    HotItemDragAndDrop* drag = nullptr;
    if (hotItemPair && hotItemPair->mySubtask) drag = hotItemPair->mySubtask->HotItemDragAndDrop.get();
    eng::Tweens(world())
        .Move(item, hotItemPair->itemEndPosition->position(), kPlaceDuration)
        .WithEase(eng::Ease::OutCubic);
    if (drag != nullptr && drag->hotItemTR.get() == &item) drag->ReleaseItem();
    other.object().SetLayer(eng::Layers::IndexOf("Default"));
    other.object().SetTag("StaticItem");
    if (HotItemPair* own = other.object().FindInAncestors<HotItemPair>()) own->SetPairAsDone();
    --capactiy;
    if (capactiy <= 0) SetZoneVisibility(false);
}
