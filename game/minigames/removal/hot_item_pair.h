#pragma once
// One hot item with its safe zone: the item and the zone are descendants of this object. The
// zone is hidden from the pair's first frame until its subtask starts; the pair is done once an
// item of it has been placed in a zone (whichever zone) and then tells its subtask.
//
// Item and zone show that they belong together: every part of the pair named "Badge" (a mark
// under the item, a ring round the zone) takes the pair's colour, one of a few told apart at a
// glance, by the pair's place in its subtask. A placed item cools down (CoolDown): its heat
// stops rising and its glowing parts go dull.
#include <cstddef>
#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

class HotItemDragAndDrop;
class HotItemSafeZone;
class HotItemSubtask;

class HotItemPair : public eng::Component {
public:
    bool isDone = false;
    eng::Ref<HotItemSafeZone> endZone;
    eng::Ref<eng::Transform> itemEndPosition;         // where an item placed in endZone comes to rest
    eng::Ref<HotItemDragAndDrop> hotItemDragAndDrop;  // on this object or below, if anywhere
    eng::Ref<HotItemSubtask> mySubtask;               // among the ancestors, from creation

    void OnCreate() override;
    void OnFirstFrame() override;

    void ShowEndZone();
    void SetPairAsDone();

    // The colour of the pair at `index` in its subtask.
    static glm::vec4 BadgeColour(std::size_t index);
    // The placed item's heat stops (its particle systems) and its glowing parts, the bright
    // warm ones, turn a dull grey.
    static void CoolDown(eng::SceneObject& item);
};
