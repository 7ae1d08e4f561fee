// The game state machine: broadcasts around every change, nesting, the two routines and the
// moments the record is saved.
#include "game/flow/game_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/content/spawn.h"
#include "engine/platform/file_system.h"
#include "engine/scene/world.h"
#include "game/core/encryptor.h"
#include "game/core/event_names.h"
#include "game/core/subscription.h"
#include "support/frames.h"
#include "support/game_fixture.h"
#include "support/log_capture.h"

namespace {

// One list for the whole process, filled by both listeners in the order the calls reach them.
// Being static, it outlives each world and each test, so SetUp has to empty it.
std::vector<std::string>& Seen() {
    static std::vector<std::string> seen;
    return seen;
}

// The new state is written first and the old one second. Recorded and expected entries both go
// through here, so a mismatch is a difference in event, states or order and not in formatting.
std::string Change(const char* event, GameState next, GameState previous) {
    return std::string(event) + "(" + eng::EnumName(next) + "," + eng::EnumName(previous) + ")";
}

// Listens to both state events while enabled; on Menu it starts the level at once, as the
// level manager does.
class StateListener : public eng::Component {
public:
    // Has to be set before the first frame runs, because that frame already broadcasts Menu.
    bool startLevelOnMenu = false;
    void OnEnabled() override {
        subscription_.Listen(EventName::PreGameStateChange, this, &StateListener::Pre)
            .Listen(EventName::PostGameStateChange, this, &StateListener::Post);
    }
    void OnDisabled() override { subscription_.Reset(); }
    // The entry is recorded before the level is started. In the other order the nested PreGameplay
    // entries would come ahead of the Menu entry that caused them.
    void Pre(GameState next, GameState previous) {
        Seen().push_back(Change("Pre", next, previous));
        // Runs while the Menu broadcast is still going round, so StartLevel changes the state from
        // inside another change.
        if (startLevelOnMenu && next == GameState::Menu) GameManager::instance()->StartLevel();
    }
    void Post(GameState next, GameState previous) { Seen().push_back(Change("Post", next, previous)); }

private:
    // Holds both listens, so the one Reset in OnDisabled ends them together.
    Subscription subscription_;
};

// A listener registered after the first one: sees nested changes before the outer one.
class LateListener : public StateListener {};

// Runs the real game scene on temporary folders. Tests call StartGame, step frames by hand, then
// compare the list of broadcasts or the record read back from disk.
class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Seen().clear();
        eng::Registry::Instance().Component<StateListener>("StateListener");
    }
    // Runs no frame itself, so the listeners are in place before the first broadcast. The starter
    // is added ahead of the late listener, whose own startLevelOnMenu stays false; two starters
    // would start the level twice.
    void StartGame(bool withLevelStarter) {
        eng::LoadScene(world, "scenes/game.json");
        auto& listeners = world.CreateObject("Listeners");
        listeners.AddComponent<StateListener>().startLevelOnMenu = withLevelStarter;
        listeners.AddComponent<LateListener>();
    }
    // Reads and decrypts the file again at each call, so a test checks what reached the disk and
    // not what the manager holds in memory.
    std::string SavedText() const {
        return Encryptor::DecryptBase64(eng::ReadTextFile(folders.SaveFile()).value());
    }
    PlayerProgress Saved() const {
        PlayerProgress p;
        from_json(nlohmann::ordered_json::parse(SavedText()), p);
        return p;
    }
    void Frames(int n) { testing_support::RunFrames(world, n); }

    // Gives the list three levels, plot_0 to plot_2, on which the modulo tests rely. Members are
    // destroyed in reverse order, so the world goes while its folders still exist.
    testing_support::GameFolders folders{3};
    eng::World world;
};

TEST_F(GameManagerTest, TheFirstStartWritesAFreshRecordAtOnce) {
    // Proves that the file read below was written by this start. No frame is run afterwards, so
    // the write has to happen during the loading of the scene.
    EXPECT_FALSE(eng::FileExists(folders.SaveFile()));
    eng::LoadScene(world, "scenes/game.json");
    // Compares the text and not the parsed values, so the order of the keys and the form of the
    // numbers (0.0 for the time) are fixed as well.
    EXPECT_EQ(
        SavedText(),
        R"({"Level":0,"globalLevelDoneCount":0,"tutorialDone":false,"coins":0,"musicOn":true,"sfxOn":true,)"
        R"("hapticOn":true,"appQuitTime":0.0,"finishedTutorials":0})");
    EXPECT_EQ(eng::Application::frameRateCap, 60);
}

TEST_F(GameManagerTest, TheFirstFrameEntersMenuWithMenuAsPrevious) {
    StartGame(false);
    Frames(1);
    // Both listeners hear Pre before either hears Post.
    EXPECT_EQ(Seen(), (std::vector<std::string>{Change("Pre", GameState::Menu, GameState::Menu),
                                                Change("Pre", GameState::Menu, GameState::Menu),
                                                Change("Post", GameState::Menu, GameState::Menu),
                                                Change("Post", GameState::Menu, GameState::Menu)}));
}

TEST_F(GameManagerTest, ANestedChangeRunsInsideTheMenuBroadcastAndGameplayFollowsAtTheEndOfTheFrame) {
    StartGame(true);
    Frames(1);
    // The outer change finishes last and leaves the state at Menu. That is why Gameplay names
    // Menu, not PreGameplay, as its previous state.
    const std::vector<std::string> expected = {
        Change("Pre", GameState::Menu, GameState::Menu),          // the level starter
        Change("Pre", GameState::PreGameplay, GameState::Menu),   // nested: starter
        Change("Pre", GameState::PreGameplay, GameState::Menu),   // nested: late listener
        Change("Post", GameState::PreGameplay, GameState::Menu),  //
        Change("Post", GameState::PreGameplay, GameState::Menu),  //
        Change("Pre", GameState::Menu, GameState::Menu),          // outer change resumes
        Change("Post", GameState::Menu, GameState::Menu),         // previous read again: Menu
        Change("Post", GameState::Menu, GameState::Menu),         //
        Change("Pre", GameState::Gameplay, GameState::Menu),      // end of the frame
        Change("Pre", GameState::Gameplay, GameState::Menu),      //
        Change("Post", GameState::Gameplay, GameState::Menu),     //
        Change("Post", GameState::Gameplay, GameState::Menu),
    };
    EXPECT_EQ(Seen(), expected);
    GameManager* gm = GameManager::instance();
    EXPECT_EQ(gm->GameState(), GameState::Gameplay);
    // No level has been won yet: this count rises when a level starts, while Progress.Level rises
    // on a win.
    EXPECT_EQ(gm->Progress.globalLevelDoneCount, 1);
    EXPECT_EQ(gm->currentLevel->plotPrefab.path, "plots/plot_0.json");
}

TEST_F(GameManagerTest, TheLevelIsTheWonCountModuloTheLevelCount) {
    StartGame(false);
    Frames(1);
    GameManager* gm = GameManager::instance();
    // With three levels, 7 % 3 = 1, 2 % 3 = 2 and 3 % 3 = 0.
    for (const auto& [won, plot] : std::vector<std::pair<int, std::string>>{
             {7, "plots/plot_1.json"}, {2, "plots/plot_2.json"}, {3, "plots/plot_0.json"}}) {
        gm->Progress.Level = won;
        gm->StartLevel();
        EXPECT_EQ(gm->currentLevel->plotPrefab.path, plot) << "Level " << won;
        // Lets the change to Gameplay at the end of the frame happen before the next level is
        // started.
        Frames(1);
    }
}

TEST_F(GameManagerTest, AWinSavesTheRaisedLevelAndReturnsToMenuOneFrameLater) {
    StartGame(true);
    Frames(2);
    GameManager* gm = GameManager::instance();
    gm->GameState(GameState::PostGameplay);
    Seen().clear();
    gm->OnLevelWin();
    // Read before any frame runs, so the save belongs to the OnLevelWin call itself and doesn't
    // wait for the return to Menu.
    EXPECT_EQ(Saved().Level, 1);
    EXPECT_EQ(Saved().globalLevelDoneCount, 1) << "the count after the level's start";
    EXPECT_TRUE(Seen().empty());
    Frames(1);
    // front() on an empty vector is undefined, so the test has to stop here if nothing was
    // broadcast.
    ASSERT_FALSE(Seen().empty());
    EXPECT_EQ(Seen().front(), Change("Pre", GameState::Menu, GameState::PostGameplay));
    EXPECT_EQ(Seen()[1], Change("Pre", GameState::PreGameplay, GameState::PostGameplay))
        << "the next level's PreGameplay carries PostGameplay as its previous state";
    EXPECT_EQ(gm->currentLevel->plotPrefab.path, "plots/plot_1.json");
}

TEST_F(GameManagerTest, AtTheLimitTheLevelsGoOnInTurnAndThePlayedCountStops) {
    // Three levels: 2147483647 is level 1 of the list (mod 3). Winning there once stopped the
    // count, and the same level came back for ever.
    StartGame(true);
    Frames(2);
    GameManager* gm = GameManager::instance();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    gm->Progress.Level = kMax;
    gm->Progress.globalLevelDoneCount = kMax;
    std::vector<std::string> played;
    for (int win = 0; win < 4; ++win) {
        gm->GameState(GameState::PostGameplay);
        gm->OnLevelWin();
        Frames(2);  // Menu, and the next level enters game play
        played.push_back(gm->currentLevel->plotPrefab.path);
        // Together with the plots expected below, this bound leaves one sequence: kMax - 2, kMax -
        // 1, kMax, kMax - 2, with remainders 2, 0, 1, 2. At the limit the count steps back just
        // far enough to keep the turn of the levels.
        EXPECT_GT(gm->Progress.Level, kMax - 4) << "still a count of very many won levels";
        EXPECT_EQ(Saved().Level, gm->Progress.Level);
    }
    EXPECT_EQ(played, (std::vector<std::string>{"plots/plot_2.json", "plots/plot_0.json", "plots/plot_1.json",
                                                "plots/plot_2.json"}));
    EXPECT_EQ(gm->Progress.globalLevelDoneCount, kMax) << "the played count stops at its limit";
}

TEST_F(GameManagerTest, EachPauseAndTheQuitSaveWithAFreshQuitTime) {
    StartGame(false);
    Frames(1);
    world.SendAppPause(true);
    const double first = Saved().appQuitTime;
    // A thousand years are 525,600,000 minutes. Minutes counted from 1970 would be about 30
    // million and fail here.
    EXPECT_GT(first, 1000.0 * 365 * 24 * 60) << "minutes since year 1";
    eng::WriteTextFileAtomic(folders.SaveFile(), "");  // so the next write is visible
    world.SendAppPause(false);
    EXPECT_EQ(eng::ReadTextFile(folders.SaveFile()).value(), "") << "resuming saves nothing";
    world.SendAppPause(true);
    // Equality is allowed, since both saves may fall within one tick of the clock.
    EXPECT_GE(Saved().appQuitTime, first);
    eng::WriteTextFileAtomic(folders.SaveFile(), "");
    world.SendAppQuit();
    EXPECT_GE(Saved().appQuitTime, first);
}

TEST_F(GameManagerTest, SettingTheSameStateBroadcastsAgain) {
    StartGame(false);
    Frames(1);
    Seen().clear();
    GameManager::instance()->GameState(GameState::Menu);
    // Two listeners, each with one Pre and one Post.
    EXPECT_EQ(Seen().size(), 4u);
}

TEST_F(GameManagerTest, AnEmptyLevelListIsALoggedErrorNotACrash) {
    folders.content.Write("_Configuration/LevelsConfiguration.json",
                          R"({"type": "LevelsConfiguration", "allLevels": []})");
    // The configuration may already be loaded; dropping it makes the scene read the empty list
    // just written.
    eng::Resources::UnloadAll();
    testing_support::LogCapture logs;
    StartGame(true);
    Frames(2);
    // Exactly one error over two frames, although the starter asks for a level: the failure is not
    // repeated each frame.
    ASSERT_EQ(logs.Count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(logs.Contains("LevelsConfiguration.allLevels is empty"));
}

}  // namespace
