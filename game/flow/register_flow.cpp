// Registration of the game-flow components.
#include "engine/content/registry.h"
#include "game/flow/game_manager.h"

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
}
