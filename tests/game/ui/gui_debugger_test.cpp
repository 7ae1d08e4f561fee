// The authored debug overlay: its status line through a played level ("NULL" whenever there is no
// current subtask) and its append-only log.
#include "game/ui/gui_debugger.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/content/spawn.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "game/core/messenger.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "support/frames.h"
#include "support/game_fixture.h"
#include "support/repository_files.h"

namespace {

// Loads the authored overlay into a small scene and compares its text with the state of the level.
// The plot is written by the test and holds two garbage subtasks built from one JSON pattern,
// while the level manager is optional so that its absence can be tested too. A level is played by
// calling StartSubtask and broadcasting a progress of 1; the status text follows on a later frame.
// The log methods change their text within the call.
std::string GarbageArea(const std::string& name) {
    return R"({"name": ")" + name +
           R"(", "components": [{"type": "GarbageRemovalSubtask", "ToolCenterPositionTransform": ")" + name +
           R"(/Center"}], "children": [{"name": "Center"}, {"name": ")" + name +
           R"(Camera", "components": [{"type": "VirtualCamera"}]}]})";
}

class GUIDebuggerTest : public ::testing::Test {
protected:
    // Only writes files. Nothing is loaded until a test calls LoadScene, which lets each test
    // decide whether a level manager exists.
    void SetUp() override {
        testing_support::CopyRepositoryContent(folders.content, {"ui/debug_overlay.json"});
        // The names chosen here come back in the expected status: "Yard" for the plot and "Front"
        // for the first subtask. The controller lists Front before Back, which sets the order of
        // play.
        folders.content.Write("plots/plot_0.json", R"({"name": "Yard", "components": [{"type": "BuildingPlot",
            "plotCamera": "PlotCamera"}], "children": [{"name": "PlotCamera", "components": [{"type": "VirtualCamera"}]}, )" +
                                                       GarbageArea("Front") + ", " + GarbageArea("Back") +
                                                       R"(,
            {"name": "Controllers", "components": [{"type": "PoolCleaningController"}, {"type": "CarRemovalController"},
              {"type": "GarbageRemovalController", "subtasks": ["Front", "Back"]}, {"type": "DrunksController"},
              {"type": "HotItemController"}]}]})");
    }
    // Must run before Status or any use of debugger, which stays null until then. The three
    // building slots share one object, so the plot has a place whichever size is used.
    void LoadScene(bool withLevelManager) {
        folders.content.Write("scenes/game.json", std::string(R"({"objects": [
            {"name": "GameManager", "components": [{"type": "GameManager"}]},
            {"name": "Slot"}, {"template": "ui/debug_overlay.json"})") +
                                                      (withLevelManager ? R"(,
            {"name": "LevelManager", "components": [{"type": "LevelManager", "smallBuildingSlot": "Slot",
               "mediumBuildingSlot": "Slot", "bigBuildingSlot": "Slot"}]})"
                                                                        : "") +
                                                      "]}");
        eng::LoadScene(world, "scenes/game.json");
        debugger = GUIDebugger::instance();
    }
    void Frames(int n) { testing_support::RunFrames(world, n); }
    // Returns what the overlay last wrote, so a frame has to pass after a change before the result
    // means anything.
    std::string Status() const { return debugger->CurrentThings->text; }
    // The frame between start and progress lets the subtask begin before it is completed. No frame
    // follows the broadcast, so callers run their own before reading the status.
    void FinishCurrent() {
        LevelManager::instance()->StartSubtask();
        Frames(1);
        Messenger<float>::Broadcast("OnGUIProgressChanged", 1.0f);
    }

    testing_support::GameFolders folders{1};
    eng::World world;
    GUIDebugger* debugger = nullptr;
};

TEST_F(GUIDebuggerTest, WithoutALevelManagerTheStatusIsNullAndNoManagerIsMadeUp) {
    LoadScene(false);
    Frames(2);
    EXPECT_EQ(Status(), "NULL");
    EXPECT_EQ(world.FindObject("LevelManager_EMERGENCY_SINGLETON"), nullptr);
}

TEST_F(GUIDebuggerTest, TheStatusNamesPlotSubtaskAndStateWhileThereIsACurrentSubtask) {
    LoadScene(true);
    Frames(1);
    ASSERT_TRUE(LevelManager::instance()->currentBuildingPlot) << "the plot is placed";
    EXPECT_EQ(Status(), "NULL") << "before the first subtask starts";

    LevelManager::instance()->StartSubtask();
    Frames(1);
    EXPECT_EQ(Status(),
              "Yard (BuildingPlot)   SubtaskGUIIdentifier: GarbageRemoval 0 Front isDone: False   Gameplay");
    // Completing a subtask does not clear it as the current one. Only the isDone part of the text
    // changes, until another subtask starts or the plot ends.
    Messenger<float>::Broadcast("OnGUIProgressChanged", 1.0f);
    Frames(1);
    EXPECT_EQ(Status(),
              "Yard (BuildingPlot)   SubtaskGUIIdentifier: GarbageRemoval 0 Front isDone: True   Gameplay")
        << "between two subtasks it names the finished one";

    // Leaves time for the step from the finished subtask to the next before Back is started.
    Frames(120);
    // Back is the last subtask, so finishing it ends the plot and moves the game to PostGameplay.
    FinishCurrent();
    Frames(120);
    EXPECT_EQ(GameManager::instance()->GameState(), GameState::PostGameplay);
    EXPECT_EQ(Status(), "NULL") << "the finished plot has no current subtask";
}

TEST_F(GUIDebuggerTest, TheLogAppendsLinesAfterALineBreakAndClearEmptiesIt) {
    LoadScene(false);
    EXPECT_EQ(debugger->LogText->text, "");
    debugger->AddLog("first");
    // The break comes before each line, not after it, so even the first entry follows an empty
    // line. Clearing removes everything, and the next entry starts with a break again.
    EXPECT_EQ(debugger->LogText->text, "\nfirst");
    debugger->ClearLog();
    EXPECT_EQ(debugger->LogText->text, "");
    debugger->AddLog("one");
    debugger->AddLog("two");
    EXPECT_EQ(debugger->LogText->text, "\none\ntwo");
}

}  // namespace
