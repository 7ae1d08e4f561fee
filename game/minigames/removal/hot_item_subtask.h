#pragma once
// Hot items to carry into their safe zones, outdoors or on a floor of the house.
#include "game/flow/minigame_subtask.h"
#include "game/flow/plot_size.h"

class HotItemSubtask : public MinigameSubtask {
public:
    float progress = 0.0f;
    ::SubtaskPlacement SubtaskPlacement = ::SubtaskPlacement::Outdoor;

    void StartSubtask() override;
    void SubtaskDone() override;
};
