#pragma once
// Turns the game states into a played level: places the level's plot in the slot of its size,
// starts the plot view, starts the plot's subtasks one after another on the player's tap,
// watches the running subtask's progress, offers the done button near the end, decides when a
// subtask is complete and ends the level when every subtask is done.
#include "engine/core/ref.h"
#include "engine/scene/transform.h"
#include "game/core/game_state.h"
#include "game/core/singleton_behaviour.h"
#include "game/core/subscription.h"
#include "game/flow/building_plot.h"

class LevelManager : public SingletonBehaviour<LevelManager> {
public:
    bool LevelInProgress = false;
    eng::Ref<eng::Transform> smallBuildingSlot;
    eng::Ref<eng::Transform> mediumBuildingSlot;
    eng::Ref<eng::Transform> bigBuildingSlot;
    eng::Ref<BuildingPlot> currentBuildingPlot;
    eng::Ref<BuildingPlot> previousBuildingPlot;
    eng::Ref<BuildingPlot> buildingPlot;
    int coinsOfflineCollected = 0;

    void OnEnabled() override;

    void OnGameStateChange(GameState gameState, GameState previousGameState);
    void OnMenu();
    void PrepareLevel();
    void StartLevel();
    void StartSubtask();
    void OnProgressChanged(float progress);
    void OnDoneButtonClicked();
    void OnSubtaskDone();

private:
    bool doneButtonVisible = false;
    Subscription subscription_{*this};  // its bus listeners, while enabled
};
