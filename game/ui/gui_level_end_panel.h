#pragma once
// The level-end (win) screen: one to three stars by the plot's average subtask progress, and
// the claim button that reports the level and moves on to the next one.
//
//   average > 0.95: three stars; > 0.9: two; otherwise one (a plot without subtasks too).
//
// The claim counts once per finished level: outside PostGameplay, or a second time in it, it does
// nothing.
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"
#include "game/core/game_state.h"
#include "game/core/singleton_behaviour.h"
#include "game/core/subscription.h"
#include "game/flow/subtask_identifier.h"

// The stars for these subtasks' progress values.
int StarsForProgress(const std::vector<SubtaskIdentifierPtr>& subtasks);

class GUILevelEndPanel : public SingletonBehaviour<GUILevelEndPanel> {
public:
    // The first star is always part of the screen.
    eng::Ref<eng::SceneObject> secoundStar;
    eng::Ref<eng::SceneObject> thirdStar;

    void OnEnabled() override;

    void OnGameStateChange(GameState newGameState, GameState previousGameState);
    void ShowCollectedStars();
    void OnClaimButton();
    void OnResetHitInfo() { collectedStars = 0; }

    // 1 to 3 once shown, 0 after a reset (for the autoplay's report and tests).
    int CollectedStars() const { return collectedStars; }

private:
    int collectedStars = 0;
    Subscription subscription_{*this};  // its bus listeners, while enabled
    bool claimed_ = false;              // this level's win was claimed
};
