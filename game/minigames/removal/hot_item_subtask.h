#pragma once
// Hot items to carry into their safe zones, outdoors or on a floor of the house. The subtask
// lists the pairs below it at creation; starting it shows every zone, allows dragging (on this
// object's HotItemDragAndDrop) and shows the subtask's floor. Each placed item raises the
// progress to the share of pairs that are done.
#include <vector>

#include "engine/core/ref.h"
#include "game/core/plot_size.h"
#include "game/flow/minigame_subtask.h"

class HotItemPair;
class HotItemDragAndDrop;

class HotItemSubtask : public MinigameSubtask {
public:
    eng::Ref<::HotItemDragAndDrop> HotItemDragAndDrop;
    float progress = 0.0f;
    ::SubtaskPlacement SubtaskPlacement = ::SubtaskPlacement::Outdoor;

    void OnCreate() override;
    void StartSubtask() override;
    void SubtaskDone() override;

    void OnHotItemDone();
    const std::vector<eng::Ref<HotItemPair>>& Pairs() const { return AllHotItemPairs; }

private:
    std::vector<eng::Ref<HotItemPair>> AllHotItemPairs;  // the active pairs below, from creation
};
