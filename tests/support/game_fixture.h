#pragma once
// A small game content folder (the six configuration assets, the subtask-done effect, N levels
// with empty plots and a scene with the game and time managers) and a data folder, for tests of
// the game's spine.
#include <string>

#include "game/register_game.h"
#include "support/temp_folder.h"

namespace testing_support {

inline void WriteMiniGameContent(const TempFolder& content, int levelCount) {
    for (const char* type :
         {"GameplayConfiguration", "GUIConfiguration", "AudioConfiguration", "EditorConfiguration"}) {
        content.Write(std::string("_Configuration/") + type + ".json",
                      std::string(R"({"type": ")") + type + "\"}");
    }
    // Finishing a subtask shows this effect.
    content.Write("_Configuration/AssetsConfiguration.json",
                  R"({"type": "AssetsConfiguration", "subtaskDone_vfx_prefab": "vfx/done.json"})");
    content.Write("vfx/done.json", R"({"name": "DoneEffect"})");
    std::string levels;
    for (int i = 0; i < levelCount; ++i) {
        const std::string name = "levels/level_" + std::to_string(i) + ".json";
        content.Write(name,
                      R"({"type": "LevelSO", "plotPrefab": "plots/plot_)" + std::to_string(i) + ".json\"}");
        content.Write("plots/plot_" + std::to_string(i) + ".json",
                      R"({"name": "Plot_)" + std::to_string(i) + "\"}");
        levels += (i > 0 ? ", \"" : "\"") + name + "\"";
    }
    content.Write("_Configuration/LevelsConfiguration.json",
                  R"({"type": "LevelsConfiguration", "allLevels": [)" + levels + "]}");
    content.Write("scenes/game.json", R"({"objects": [
        {"name": "GameManager", "components": [{"type": "GameManager"}]},
        {"name": "TimeManager", "components": [{"type": "TimeManager"}]}]})");
}

// Content folder and data folder of one test, with the game's types registered.
class GameFolders {
public:
    explicit GameFolders(int levelCount = 3) : previousData_(eng::Application::dataFolderAsSet()) {
        RegisterGameTypes();
        WriteMiniGameContent(content, levelCount);
        eng::Application::SetDataFolder(data.path());
        ResetSavePath();
    }
    ~GameFolders() {
        eng::Application::SetDataFolder(previousData_);
        ResetSavePath();
    }
    std::string SaveFile() const { return data / "qfpp"; }

    TempContent content;
    TempFolder data;

private:
    static void ResetSavePath();
    std::string previousData_;
};

}  // namespace testing_support

#include "game/core/player_progress_helper.h"

inline void testing_support::GameFolders::ResetSavePath() {
    PlayerProgressHelper::ResetSaveFilePathForTests();
}
