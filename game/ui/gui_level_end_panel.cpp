/*
 * Scores a finished level and lets the player claim it. Entering PostGameplay re-arms the claim
 * and turns the average subtask progress into collectedStars; a later claim reports that stored
 * count and hands over to the game manager without computing it again.
 */
#include "game/ui/gui_level_end_panel.h"

#include "game/core/event_names.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/services/game_analytics_manager.h"

namespace {

constexpr float kThreeStarAverage = 0.95f;
constexpr float kTwoStarAverage = 0.9f;

}  // namespace

int StarsForProgress(const std::vector<SubtaskIdentifierPtr>& subtasks) {
    // No subtasks: no average, which passes neither threshold.
    if (subtasks.empty()) return 1;
    // Progress of 1.0 and 0.92 averages 0.96 and gives three stars; 1.0 and 0.84 averages 0.92 and
    // gives two; 0.9 and 0.8 averages 0.85 and gives one.
    float sum = 0.0f;
    for (const auto& subtask : subtasks) sum += subtask->progress;
    const float average = sum / static_cast<float>(subtasks.size());
    if (average > kThreeStarAverage) return 3;
    if (average > kTwoStarAverage) return 2;
    return 1;
}

void GUILevelEndPanel::OnEnabled() {
    subscription_.Listen(EventName::PreGameStateChange, this, &GUILevelEndPanel::OnGameStateChange);
}

void GUILevelEndPanel::OnGameStateChange(GameState newGameState, GameState /*previousGameState*/) {
    if (newGameState == GameState::PostGameplay) {
        claimed_ = false;
        ShowCollectedStars();
    } else if (newGameState == GameState::Menu) {
        collectedStars = 0;
    }
}

void GUILevelEndPanel::ShowCollectedStars() {
    BuildingPlot& plot = *LevelManager::instance()->currentBuildingPlot;
    // The plot may not have built its list yet, and the next line dereferences it.
    if (!plot.allSubtasks) plot.SetupSubtasks();
    collectedStars = StarsForProgress(*plot.allSubtasks);
    // Both stars are switched either way, so one lit for an earlier level goes off again.
    secoundStar->Switch(collectedStars >= 2);
    thirdStar->Switch(collectedStars >= 3);
}

void GUILevelEndPanel::OnClaimButton() {
    // Only a finished level can be claimed: the screen may still take a tap while it fades out,
    // or be reached again through the panel history.
    if (GameManager::instance()->GameState() != GameState::PostGameplay || claimed_) return;
    // Set before OnLevelWin, so a claim made during that call already returns above.
    claimed_ = true;
    if (GameAnalyticsManager* analytics = GameAnalyticsManager::instance()) {
        analytics->LevelCompleteEvent(GameManager::instance()->Progress.globalLevelDoneCount, collectedStars);
    }
    GameManager::instance()->OnLevelWin();
}
