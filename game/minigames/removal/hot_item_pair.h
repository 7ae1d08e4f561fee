#pragma once
// One hot item with its safe zone: the item and the zone are descendants of this object. The
// zone is hidden from the pair's first frame until its subtask starts; the pair is done once an
// item of it has been placed in a zone (whichever zone) and then tells its subtask.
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
};
