#pragma once
// A safe zone for hot items: a trigger collider on this object and the visuals that show it.
// While it has room (`capactiy` > 0) a hot item entering the trigger is placed: it glides to the
// end position of the zone's pair, becomes scenery (layer "Default", tag "StaticItem") and its
// own pair counts as done. Any hot item is accepted, not only the pair's own. A zone whose room
// is used up hides and stops its trigger for good.
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

class HotItemPair;

class HotItemSafeZone : public eng::Component {
public:
    // How long the placed item glides to its end position, in seconds of game time.
    static constexpr float kPlaceDuration = 1.0f;

    int capactiy = 1;  // how many more items the zone accepts
    eng::Ref<eng::SceneObject> visuals;

    void OnCreate() override;
    void OnTriggerBegin(eng::Collider& other) override;

    // Shows the zone and switches its trigger on, or hides it and switches the trigger off.
    void SetZoneVisibility(bool visible);

private:
    eng::Ref<HotItemPair> hotItemPair;  // among this object's ancestors, from creation
    eng::Ref<eng::Collider> collider;   // this object's own trigger
};
