/*
 * Plays the game in-process on a temporary data folder that already holds an encrypted save, and
 * gives the application its previous folder back afterwards. The data folder is state shared by
 * the whole process, so the save must be written and the folder switched before the scene loads.
 * Tests then advance play with Frames and look at the world directly.
 */
#pragma once
// The whole game, headless on a 540 x 960 screen, from a save at a given level: what the tests
// of how the game plays for a person stand on.
#include <memory>
#include <string>

#include "engine/content/spawn.h"
#include "engine/platform/application.h"
#include "engine/scene/world.h"
#include "game/core/encryptor.h"
#include "game/core/player_progress_helper.h"
#include "game/register_game.h"
#include "support/frames.h"
#include "support/temp_folder.h"

namespace testing_support {

class PlaySession {
public:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    // The previous folder is read in the initializer list, before the body replaces it.
    explicit PlaySession(int level, float frameTime = eng::World::kHeadlessFrameTime)
        : frameTime_(frameTime), previousData_(eng::Application::dataFolderAsSet()) {
        RegisterGameTypes();
        data.Write("qfpp",
                   Encryptor::EncryptBase64(R"({"Level":)" + std::to_string(level) +
                                            R"(,"globalLevelDoneCount":0,"tutorialDone":true,"coins":0,)"
                                            R"("musicOn":true,"sfxOn":true,"hapticOn":true,)"
                                            R"("appQuitTime":0.0,"finishedTutorials":0})"));
        eng::Application::SetDataFolder(data.path());
        PlayerProgressHelper::ResetSaveFilePathForTests();
        eng::WorldSettings settings;
        settings.screen = {kWidth, kHeight};
        world = std::make_unique<eng::World>(settings);
        eng::LoadScene(*world, "scenes/game.json");
    }
    ~PlaySession() {
        // The world goes first, while the temporary folder is still set, so nothing its teardown
        // does can reach the previous one.
        world.reset();
        eng::Application::SetDataFolder(previousData_);
        PlayerProgressHelper::ResetSaveFilePathForTests();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Frame(frameTime_);
    }

    RepositoryContent content;
    TempFolder data;
    std::unique_ptr<eng::World> world;

private:
    float frameTime_;
    std::string previousData_;
};

}  // namespace testing_support
