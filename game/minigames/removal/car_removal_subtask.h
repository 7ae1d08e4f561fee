#pragma once
// One parked car to lift away with the crane. It has no progress in between: the first landing
// of its own car in its own landing zone ("CarHasLanded"), while it runs, reports progress 1,
// hideCraneTime seconds of real time later (while the crane slides out of view), and later
// landings report nothing. Its car and zone are the ones among its descendants: the landing of
// another plot's car (the previous level's plot lives on for a moment in the same slot, its
// landed car inside the new pad) or one before the start or after the end counts for nothing.
// Its completion effect sits on the ground.
#include "game/core/subscription.h"
#include "game/flow/minigame_subtask.h"

class CarRemovalSubtask : public MinigameSubtask {
public:
    bool isSent = false;  // the progress report has been scheduled

    void OnEnabled() override;
    void StartSubtask() override;
    void SubtaskDone() override;

    void SetWinState(bool isWin);

    // From the start to the end of its play.
    bool IsRunning() const { return running_; }
    // The subtask whose car or landing zone `object` is (the nearest above it), or none.
    static CarRemovalSubtask* OwnerOf(eng::SceneObject& object);
    // Its own car has entered its own zone while it runs: the landing about to be reported is
    // one it counts. Called by the car.
    void NoteOwnLanding() { ownLanding_ = running_; }

protected:
    bool DoneEffectOnGround() const override { return true; }

private:
    Subscription subscription_{*this};
    bool running_ = false;
    bool ownLanding_ = false;
};
