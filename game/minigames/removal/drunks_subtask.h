#pragma once
// One group of sleeping drunks to drag until they wake up and walk off.
#include "engine/core/ref.h"
#include "engine/scene/transform.h"
#include "game/flow/minigame_subtask.h"

class DrunksSubtask : public MinigameSubtask {
public:
    eng::Ref<eng::Transform> walkDestinationTR;
    float progress = 0.0f;

    void StartSubtask() override;
    void SubtaskDone() override;
};
