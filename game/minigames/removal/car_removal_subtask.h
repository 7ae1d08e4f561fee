#pragma once
// One parked car to lift away with the crane. Its completion effect sits on the ground.
#include "game/flow/minigame_subtask.h"

class CarRemovalSubtask : public MinigameSubtask {
public:
    void StartSubtask() override;
    void SubtaskDone() override;

protected:
    bool DoneEffectOnGround() const override { return true; }
};
