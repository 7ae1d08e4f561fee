#pragma once
// One parked car to lift away with the crane. It has no progress in between: the first landing
// of a car in a landing zone ("CarHasLanded") reports progress 1, hideCraneTime seconds of real
// time later (while the crane slides out of view), and later landings report nothing. Its
// completion effect sits on the ground.
#include "game/core/subscription.h"
#include "game/flow/minigame_subtask.h"

class CarRemovalSubtask : public MinigameSubtask {
public:
    bool isSent = false;  // the progress report has been scheduled

    void OnEnabled() override;
    void StartSubtask() override;
    void SubtaskDone() override;

    void SetWinState(bool isWin);

protected:
    bool DoneEffectOnGround() const override { return true; }

private:
    Subscription subscription_{*this};
};
