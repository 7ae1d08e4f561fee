#pragma once
// One area of garbage, outdoors or on a floor of the house: starting it shows that floor.
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/transform.h"
#include "game/flow/minigame_subtask.h"
#include "game/flow/plot_size.h"

class GarbageRemovalSubtask : public MinigameSubtask {
public:
    std::vector<eng::Ref<eng::Transform>> trashItems;
    int startCount = 0;
    ::SubtaskPlacement SubtaskPlacement = ::SubtaskPlacement::Outdoor;

    void OnCreate() override;
    void StartSubtask() override;
    void SubtaskDone() override;
};
