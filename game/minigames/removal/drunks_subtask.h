#pragma once
// One group of sleeping drunks to drag until they wake up and walk off. When created it
// gathers the drunks and ragdolls among its descendants and the drag control on its own
// object; on its first frame every ragdoll goes limp (animator off), so the drunks lie where
// physics drops them. Starting it switches on counting, the sleeping particles and the drag
// input; each drunk that is done reports, and the progress is the share of its drunks done.
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/transform.h"
#include "game/flow/minigame_subtask.h"

class Drunk;
class DrunksDragAndDrop;
class RagDollController;

class DrunksSubtask : public MinigameSubtask {
public:
    eng::Ref<DrunksDragAndDrop> drunksDragAndDrop;
    std::vector<eng::Ref<RagDollController>> allRagDolls;
    std::vector<eng::Ref<Drunk>> allDrunks;
    eng::Ref<eng::Transform> walkDestinationTR;
    float progress = 0.0f;

    void OnCreate() override;
    void OnFirstFrame() override;
    void StartSubtask() override;
    void SubtaskDone() override;

    void SetAllRagDolls(bool toRagdoll);
    void EnableDrunks(bool on);
    void SetSnoozeParticle(bool on);
    void SetBoozeParticle(bool on);
    eng::Ref<eng::Transform> GetWalkDestination() const { return walkDestinationTR; }
    void OnDrunkDone();

private:
    bool isDone_ = false;
};
