// Registration of the game-flow components.
#include "engine/content/registry.h"
#include "game/flow/building_plot.h"
#include "game/flow/game_manager.h"
#include "game/flow/house.h"
#include "game/flow/level_manager.h"

// The registered names are plain strings, so renaming a member in C++ does not change the name it
// is registered under. The member pointers are checked by the compiler, the strings are not.
void RegisterFlowTypes() {
    eng::Registry::Instance()
        .Component<GameManager>("GameManager")
        .Field("_gameState", &GameManager::_gameState)
        .Method("StartLevel", &GameManager::StartLevel)
        .Method("GoToMenu", &GameManager::GoToMenu)
        .Method("OnLevelWin", &GameManager::OnLevelWin)
        .Method("OnPostGameplay", &GameManager::OnPostGameplay)
        .Method("OnLevelLose", &GameManager::OnLevelLose)
        .Method("UpdateProgress", &GameManager::UpdateProgress)
        .Method("OnQuitTimeSave", &GameManager::OnQuitTimeSave);
    // The three slots have to be filled from outside, as PrepareLevel only reads them. The current
    // and previous plots are set by the level manager itself and are not registered.
    eng::Registry::Instance()
        .Component<LevelManager>("LevelManager")
        .Field("smallBuildingSlot", &LevelManager::smallBuildingSlot)
        .Field("mediumBuildingSlot", &LevelManager::mediumBuildingSlot)
        .Field("bigBuildingSlot", &LevelManager::bigBuildingSlot)
        .Method("StartSubtask", &LevelManager::StartSubtask)
        .Method("OnDoneButtonClicked", &LevelManager::OnDoneButtonClicked)
        .Method("OnSubtaskDone", &LevelManager::OnSubtaskDone);
    eng::Registry::Instance()
        .Component<BuildingPlot>("BuildingPlot")
        .Field("PlotSize", &BuildingPlot::PlotSize)
        .Field("Plots", &BuildingPlot::Plots)
        .Field("plotCamera", &BuildingPlot::plotCamera)
        .Method("OnPlotView", &BuildingPlot::OnPlotView)
        .Method("DEBUG_FORCE_SUBTASK_DONE", &BuildingPlot::DEBUG_FORCE_SUBTASK_DONE);
    // SetActiveFloor needs a placement and is not registered; the registered method takes no
    // argument and reaches it with Outdoor.
    eng::Registry::Instance()
        .Component<House>("House")
        .Field("secondFloor", &House::secondFloor)
        .Field("roof", &House::roof)
        .Method("OnPlotViewTransitionStart", &House::OnPlotViewTransitionStart);
}
