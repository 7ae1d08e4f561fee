#pragma once
// The win screen's celebration: once the level is over, each star that was earned pops in
// after the one before it (scaling up from nothing with an overshoot, a chime a step higher
// each time, a sparkle flaring behind it), and a burst of confetti flies out from the middle
// and falls away. Purely for show: the stars' count and activity are the level-end panel's.
//
// The motion is on real time, so a slowed game does not slow the screen, and its scatter comes
// from the piece's index, not the game's random generator, so playing it changes no run.
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/ui_rect.h"
#include "game/core/subscription.h"
#include "game/core/game_state.h"

class GUIStarsPop : public eng::Component {
public:
    std::vector<eng::Ref<eng::Transform>> stars;     // in the order they pop
    std::vector<eng::Ref<eng::Transform>> sparkles;  // one behind each star
    eng::Ref<eng::Transform> confetti;               // its children are the pieces
    float firstDelay = 0.45f;
    float interval = 0.4f;
    float popTime = 0.45f;
    float confettiTime = 1.6f;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnGameStateChange(GameState newGameState, GameState previousGameState);
    // Hides the stars and sparkles, then plays the whole sequence.
    void Play();

private:
    void PopStar(std::size_t index);
    void Burst();

    Subscription subscription_;
};
