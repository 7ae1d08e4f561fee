#pragma once
// One pool to scrub: starting it switches its progress meter on.
#include "engine/core/ref.h"
#include "game/flow/minigame_subtask.h"
#include "game/minigames/cleaning/paint_change_progress.h"

class PoolCleaningSubtask : public MinigameSubtask {
public:
    eng::Ref<PaintChangeProgress> paintChangeProgress;

    void StartSubtask() override;
    void SubtaskDone() override;
    // No further progress may arrive for a pool the player called clean.
    void OnDoneButtonClicked() override;
};
