// The game screens on the authored GUI canvas: a level played through its screens by taps, the
// state-to-screen table, the tool bar's mapping, the stars, the progress bar, the offline
// earnings and the whole-interface visibility switch.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/spawn.h"
#include "engine/platform/analytics_client.h"
#include "engine/platform/desktop_haptics.h"
#include "engine/platform/file_system.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_input.h"
#include "game/core/encryptor.h"
#include "game/core/gui_configuration.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/services/haptics_manager.h"
#include "game/ui/gui_gameplay_panel.h"
#include "game/ui/gui_level_end_panel.h"
#include "game/ui/gui_manager.h"
#include "game/ui/gui_menu_panel.h"
#include "game/ui/gui_system.h"
#include "game/ui/gui_tools_panel.h"
#include "support/bus_recorder.h"
#include "support/frames.h"
#include "support/game_fixture.h"
#include "support/json_lines.h"
#include "support/log_capture.h"

namespace {

// Runs the real game scene on the repository's own GUI canvas and checks what the player would see
// and tap. StartGame writes the configuration, services, canvas, a two-subtask plot and the scene
// into temporary folders and loads them, so it has to come before a test touches the singletons or
// the interface. Tests then act through taps, the back key, bus broadcasts or direct calls, and
// run frames so that fades and state changes take place. Results come from the UI tree, the panel
// history, recorded bus messages, the haptics back end, the analytics file and the save.
const char* const kToolButtons[] = {"ToolButton_PoolSponge", "ToolButton_CarCrane", "ToolButton_LeafBlower",
                                    "ToolButton_Mobilizer", "ToolButton_MagnifyingGlass"};

// Reads the authored file from the source tree, whose root is compiled in, so these tests follow
// changes to the real canvas and services. Binary mode keeps the bytes as they are; a file that
// cannot be opened gives an empty string and no error here.
std::string RepositoryFile(const std::string& relative) {
    std::ifstream in(std::string(TIDY_SOURCE_DIR) + "/content/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The name serves both as the object's name and as the start of the path to its centre, so "Car"
// yields "Car/Center". Names therefore have to be distinct within a plot.
std::string Subtask(const std::string& name, const std::string& type) {
    return R"({"name": ")" + name + R"(", "components": [{"type": ")" + type +
           R"(", "ToolCenterPositionTransform": ")" + name +
           R"(/Center"}], "children": [{"name": "Camera", "components": [{"type": "VirtualCamera"}]}, {"name": "Center"}]})";
}

// A plot with a car and a garbage area, played in that order.
std::string Plot() {
    // The controllers find their subtasks by object name. Three of the five list none, which
    // leaves two subtasks to finish before the level is over.
    return R"({"name": "Plot", "components": [{"type": "BuildingPlot", "plotCamera": "PlotCamera"}],
      "children": [{"name": "PlotCamera", "components": [{"type": "VirtualCamera"}]}, )" +
           Subtask("Car", "CarRemovalSubtask") + ", " + Subtask("Garbage", "GarbageRemovalSubtask") + R"(,
        {"name": "Controllers", "components": [
          {"type": "PoolCleaningController"}, {"type": "CarRemovalController", "subtasks": ["Car"]},
          {"type": "GarbageRemovalController", "subtasks": ["Garbage"]},
          {"type": "DrunksController"}, {"type": "HotItemController"}]}]})";
}

// The members are built in the order they are declared: the folders and the haptics back end are
// in place before the world exists, and the bus recorder listens before StartGame loads the scene.
class GameScreensTest : public ::testing::Test {
protected:
    // Without services the scene still loads, but it has no analytics manager. A test that needs a
    // particular save has to write it before calling this.
    void StartGame(const std::string& guiConfiguration = R"({"type": "GUIConfiguration"})",
                   bool withServices = true) {
        // The client is reached through static calls and not through the world, so it is reset
        // here for each test that starts a game.
        eng::AnalyticsClient::Reset();
        folders.content.Write("_Configuration/GUIConfiguration.json", guiConfiguration);
        // The scene names this template in both cases, so the variant without services still needs
        // a valid object to load.
        folders.content.Write("scenes/services.json", withServices ? RepositoryFile("scenes/services.json")
                                                                   : R"({"name": "NoServices"})");
        folders.content.Write("ui/gui_canvas.json", RepositoryFile("ui/gui_canvas.json"));
        folders.content.Write("plots/plot_0.json", Plot());
        // The three building sizes share one slot, so the plot finds its place whichever size the
        // level asks for.
        folders.content.Write("scenes/game.json", R"({"objects": [
            {"name": "GameManager", "components": [{"type": "GameManager"}]},
            {"name": "TimeManager", "components": [{"type": "TimeManager"}]},
            {"name": "LevelManager", "components": [{"type": "LevelManager", "smallBuildingSlot": "Slot",
               "mediumBuildingSlot": "Slot", "bigBuildingSlot": "Slot"}]},
            {"name": "Slot"},
            {"template": "scenes/services.json"},
            {"template": "ui/gui_canvas.json"}]})");
        eng::LoadScene(world, "scenes/game.json");
        Frames(1);  // Menu, PreGameplay (the Gameplay screen opens), Gameplay (the plot view starts)
    }
    void Frames(int n) { testing_support::RunFrames(world, n); }
    void Seconds(float s) { testing_support::RunSeconds(world, s); }
    // Taps a UI object by name as a finger would: down in one frame, up in the next.
    void Tap(const std::string& name) {
        const auto at = eng::TappablePointOf(world, name);
        // A failed ASSERT leaves just this helper; the calling test goes on, and the message names
        // the object that could not be tapped.
        ASSERT_TRUE(at.has_value()) << name << " cannot be tapped now";
        world.input().QueuePointer(eng::Input::PointerEvent::Down, *at);
        Frames(1);
        world.input().QueuePointer(eng::Input::PointerEvent::Up, *at);
        Frames(1);
    }
    bool Tappable(const std::string& name) { return eng::TappablePointOf(world, name).has_value(); }
    // Runs frames until `name` takes taps (at most `limit` seconds), then taps it.
    void TapAsSoonAsPossible(const std::string& name, float limit = 2.0f) {
        // Counts in frames at 60 to the second, so the default limit is 120 frames. If the limit
        // runs out, the loop simply ends and Tap reports the failure.
        for (int frame = 0; frame < static_cast<int>(limit * 60.0f) && !Tappable(name); ++frame) Frames(1);
        Tap(name);
    }
    // Starts the next subtask and finishes it, then waits for the plot view or the win screen.
    void PlaySubtask() {
        TapAsSoonAsPossible("TapToStart");
        // A report of 1 finishes the subtask by itself, without the done button.
        Progress(1.0f);
        Seconds(1.1f);
    }
    // The path runs from the GUICanvas object with a slash between levels, and it must exist,
    // because the result is dereferenced.
    eng::SceneObject& Ui(const std::string& path) {
        eng::Transform* found = world.FindObject("GUICanvas")->transform().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return found->object();
    }
    // Asks about the object and its parents together, so a child of a hidden panel counts as
    // inactive even if its own flag is on.
    bool Active(const std::string& path) { return Ui(path).isActiveInTree(); }
    std::vector<std::string> ActiveToolButtons() {
        std::vector<std::string> active;
        for (const char* name : kToolButtons) {
            // Reads the button's own flag and not its parents', so the chosen tool shows up here
            // even while the bar above it is still hidden. The result keeps the order of
            // kToolButtons.
            if (Ui(std::string("Gameplay/View/ToolBar/Bar/") + name).isActive()) active.push_back(name);
        }
        return active;
    }
    float Fill() { return Ui("Gameplay/View/Progress/Bar/Fill").Find<eng::Image>()->fillAmount; }
    // Sends progress over the message bus, so the bar, the done button and the subtask react
    // without a tool having to do any work.
    void Progress(float p) { Messenger<float>::Broadcast("OnGUIProgressChanged", p); }

    // Reads the events back from the file the client writes, so what is checked is the stored
    // output. The filter is a plain text search, which drops events of other kinds.
    std::vector<std::string> LevelCompleteEvents() const {
        std::vector<std::string> complete;
        for (const auto& e : testing_support::ReadEvents(folders.data / eng::AnalyticsClient::kFileName)) {
            if (e.find("Complete") != std::string::npos) complete.push_back(e);
        }
        return complete;
    }

    testing_support::GameFolders folders{1};
    eng::DesktopHaptics& haptics = eng::Haptics::Use(std::make_unique<eng::DesktopHaptics>());
    eng::World world;
    testing_support::BusRecorder bus;
};

TEST_F(GameScreensTest, ALevelIsPlayedThroughItsScreens) {
    testing_support::LogCapture log;
    StartGame();
    EXPECT_EQ(GUISystem::instance->panelHistory, std::vector<PanelNameID>{PanelNameID::Gameplay});
    EXPECT_TRUE(Active("Gameplay/View"));
    EXPECT_FALSE(Active("Gameplay/View/TapToStart"));
    Seconds(0.3f);
    // At 0.3 s the Gameplay screen is still being shown; after the further 0.5 s the prompt has to
    // be there.
    EXPECT_FALSE(Active("Gameplay/View/TapToStart")) << "the screen takes no taps before it is shown";
    Seconds(0.5f);
    EXPECT_TRUE(Active("Gameplay/View/TapToStart"));

    Tap("TapToStart");
    EXPECT_FALSE(Active("Gameplay/View/TapToStart"));
    EXPECT_EQ(bus.Only({"OnMinigameTaskStart"}).size(), 1u);
    // The car comes first in the plot, so its crane is the one button offered; the sponge, first
    // in the list of buttons, must stay off.
    EXPECT_EQ(ActiveToolButtons(), std::vector<std::string>{"ToolButton_CarCrane"});
    EXPECT_TRUE(log.Contains("GUIToolsPanel: OnMinigameTaskStart: subtaskId: CarRemoval"));
    Seconds(0.8f);
    EXPECT_TRUE(Active("Gameplay/View/ToolBar/Bar"));
    EXPECT_TRUE(Active("Gameplay/View/Progress/Bar"));

    Tap("ToolButton_CarCrane");
    EXPECT_EQ(bus.Only({"OnToolChanged"}), std::vector<std::string>{"OnToolChanged(CarCrane)"});
    EXPECT_TRUE(log.Contains("Tool click CarCrane"));
    EXPECT_TRUE(ActiveToolButtons().empty()) << "the picked tool's button hides";
    EXPECT_EQ(haptics.presetCount(eng::HapticPreset::LightImpact), 1);

    Progress(0.5f);
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
    EXPECT_FALSE(Active("Gameplay/View/DoneButton"));
    // The done button is absent at 0.5 and present at 0.85. The car is finished at this value,
    // which later counts in the stars.
    Progress(0.85f);
    EXPECT_TRUE(Active("Gameplay/View/DoneButton"));
    Tap("DoneButton");
    EXPECT_FALSE(Active("Gameplay/View/DoneButton"));
    EXPECT_EQ(bus.Only({"OnMinigameTaskDone"}).size(), 1u);
    const eng::CanvasGroup& tools = *Ui("Gameplay/View/ToolBar/Bar").Find<eng::CanvasGroup>();
    const eng::CanvasGroup& progress = *Ui("Gameplay/View/Progress/Bar").Find<eng::CanvasGroup>();
    // The two bars leave at different times: here the tools are already fading while the progress
    // bar is untouched, 0.3 s later the tools are gone and the progress bar is fading, and after
    // another 0.5 s it is gone too.
    Seconds(0.45f);
    EXPECT_LT(tools.alpha, 1.0f) << "the tool bar fades out at once";
    EXPECT_EQ(progress.alpha, 1.0f) << "the progress bar waits half the done delay";
    Seconds(0.3f);
    EXPECT_FALSE(Active("Gameplay/View/ToolBar/Bar"));
    EXPECT_LT(progress.alpha, 1.0f);
    Seconds(0.5f);
    EXPECT_FALSE(Active("Gameplay/View/Progress/Bar"));

    // The plot view returns; the garbage comes next, with the leaf blower.
    Seconds(0.8f);
    Tap("TapToStart");
    EXPECT_EQ(ActiveToolButtons(), std::vector<std::string>{"ToolButton_LeafBlower"});
    // The garbage ends at 1 without the done button. With the car's 0.85 the average is (0.85 + 1)
    // / 2 = 0.925, above 0.9 but not above 0.95, hence two stars.
    Progress(1.0f);
    Seconds(1.1f);

    // All done: the win screen with two stars for an average of 0.925.
    EXPECT_EQ(GameManager::instance()->GameState(), GameState::PostGameplay);
    EXPECT_EQ(GUISystem::instance->currentPanel, PanelNameID::GameoverWin);
    EXPECT_EQ(GUILevelEndPanel::instance()->CollectedStars(), 2);
    EXPECT_TRUE(Active("GameoverWin/View/Stars/Star2"));
    EXPECT_FALSE(Ui("GameoverWin/View/Stars/Star3").isActive());
    Seconds(0.8f);

    // Read before the tap, so that the expected event carries the count as it stood when the level
    // was won, whatever the claim does to it.
    const int levelDone = GameManager::instance()->Progress.globalLevelDoneCount;
    Tap("ClaimButton");
    EXPECT_EQ(GameManager::instance()->Progress.Level, 1);
    // The stored line is compared character by character, so the order of its keys and the space
    // before "Coins" matter too.
    EXPECT_EQ(LevelCompleteEvents(),
              std::vector<std::string>{R"({"status":"Complete","progression":["game","level_)" +
                                       std::to_string(levelDone) + R"("," Coins: 2"]})"});
    Frames(1);  // Menu, then the next level
    EXPECT_EQ(GUILevelEndPanel::instance()->CollectedStars(), 0);
    EXPECT_EQ(GUISystem::instance->currentPanel, PanelNameID::Gameplay);
    Seconds(0.8f);
    EXPECT_FALSE(Active("GameoverWin/View"));
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_F(GameScreensTest, EachGameStateOpensItsScreen) {
    StartGame();
    Seconds(1.0f);
    struct Case {
        GameState state;
        PanelNameID current;
        std::vector<PanelNameID> history;  // after starting from [Gameplay]
    };
    using P = PanelNameID;
    // Settings and Pause become current without entering the history, while the two end screens
    // are recorded. The rows that expect Menu with an unchanged history are states for which
    // nothing is recorded.
    const Case cases[] = {
        {GameState::Settings, P::Settings, {P::Gameplay}},
        {GameState::PreGameplay, P::Gameplay, {P::Gameplay}},  // a new level: a fresh history
        {GameState::PostGameplay, P::GameoverWin, {P::Gameplay, P::GameoverWin}},
        {GameState::Pause, P::Pause, {P::Gameplay}},
        {GameState::GameOverLose, P::GameoverLose, {P::Gameplay, P::GameoverLose}},
        {GameState::SplashScreen, P::Menu, {P::Gameplay}},
        {GameState::Gameplay, P::Menu, {P::Gameplay}},
        {GameState::Menu, P::Menu, {P::Gameplay}},
        {GameState::GameOverWin, P::Menu, {P::Gameplay}},
    };
    for (const Case& c : cases) {
        // Both values are set again for each row. Menu as the starting panel means that a row
        // expecting another panel can pass only if the call opened it.
        GUISystem::instance->panelHistory = {P::Gameplay};
        GUISystem::instance->currentPanel = P::Menu;
        // Calls the handler directly, so the screens are tested without moving the game itself
        // into each state.
        GUIManager::instance()->OnGameStatePreChange(c.state, GameState::Gameplay);
        EXPECT_EQ(GUISystem::instance->currentPanel, c.current) << eng::EnumName(c.state);
        EXPECT_EQ(GUISystem::instance->panelHistory, c.history) << eng::EnumName(c.state);
    }

    // Leaving the pause screen reopens the play screen, which adds it to the history again.
    GUISystem::instance->panelHistory = {P::Gameplay};
    GUIManager::instance()->OpenPausePanel();
    // Opening Pause left the history at [Gameplay]; closing it opens Gameplay through a recorded
    // open, which is where the second entry comes from.
    GUIManager::instance()->ClosePausePanel();
    EXPECT_EQ(GUISystem::instance->panelHistory, (std::vector<P>{P::Gameplay, P::Gameplay}));
}

TEST_F(GameScreensTest, TheToolBarOffersTheToolOfTheSubtaskKind) {
    StartGame();
    struct Case {
        // A plain integer that is cast below, so the table can also hold 7, which gets the same
        // tool as 0.
        int taskType;
        ToolType tool;
    };
    const Case cases[] = {{0, ToolType::PoolSponge},      {1, ToolType::CarCrane},
                          {2, ToolType::LeafBlower},      {3, ToolType::Mobilizer},
                          {4, ToolType::MagnifyingGlass}, {7, ToolType::PoolSponge}};
    for (const Case& c : cases) {
        const auto task = static_cast<MinigameTaskType>(c.taskType);
        EXPECT_EQ(ToolTypeForTask(task), c.tool) << c.taskType;
        GUIToolsPanel::instance()->OnMinigameTaskStart(
            eng::MakeShared<SubtaskIdentifier>(task, 0, eng::Ref<eng::Transform>()));
        // The whole list is compared, so the button switched on by the row before has to be off
        // again.
        EXPECT_EQ(ActiveToolButtons(), std::vector<std::string>{"ToolButton_" + eng::EnumName(c.tool)})
            << c.taskType;
    }
}

TEST_F(GameScreensTest, StarsFollowTheAverageProgressWithStrictThresholds) {
    struct Case {
        std::vector<float> progress;
        int stars;
    };
    // A value equal to a threshold falls to the lower count: 0.95 gives two stars and 0.9 gives
    // one. Three subtasks at 1, 1 and 0.8 average about 0.933, which is two stars, and an empty
    // list gives one.
    const Case cases[] = {
        {{0.96f}, 3},      {{0.95f}, 2}, {{0.91f}, 2}, {{0.9f}, 1}, {{1.0f, 1.0f, 0.8f}, 2},
        {{1.0f, 1.0f}, 3}, {{}, 1},
    };
    for (const Case& c : cases) {
        std::vector<SubtaskIdentifierPtr> subtasks;
        for (float p : c.progress) {
            subtasks.push_back(
                eng::MakeShared<SubtaskIdentifier>(MinigameTaskType::Drunks, 0, eng::Ref<eng::Transform>()));
            subtasks.back()->progress = p;
        }
        EXPECT_EQ(StarsForProgress(subtasks), c.stars) << ::testing::PrintToString(c.progress);
    }

    // The screen switches its second and third star by the count.
    StartGame();
    BuildingPlot& plot = *LevelManager::instance()->currentBuildingPlot;
    for (int stars = 1; stars <= 3; ++stars) {
        // All subtasks get the same value, so the average equals it: 1 is above 0.95, 0.92 lies
        // between the thresholds, and 0.5 is below both.
        const float each = stars == 3 ? 1.0f : (stars == 2 ? 0.92f : 0.5f);
        for (const auto& subtask : plot.GetAllSubtasks()) subtask->progress = each;
        GUILevelEndPanel::instance()->ShowCollectedStars();
        EXPECT_EQ(GUILevelEndPanel::instance()->CollectedStars(), stars);
        // The win screen is not open here, so the star's own flag is read; asking for the whole
        // tree would report false for any count.
        EXPECT_EQ(Ui("GameoverWin/View/Stars/Star2").isActive(), stars >= 2) << stars;
        EXPECT_EQ(Ui("GameoverWin/View/Stars/Star3").isActive(), stars >= 3) << stars;
    }
}

TEST_F(GameScreensTest, ClaimingWithoutAnAnalyticsManagerStillWins) {
    StartGame(R"({"type": "GUIConfiguration"})", false);
    // The claim counts only in this state, so it is set directly instead of playing the level.
    GameManager::instance()->GameState(GameState::PostGameplay);
    GUILevelEndPanel::instance()->OnClaimButton();
    EXPECT_EQ(GameManager::instance()->Progress.Level, 1);
    EXPECT_TRUE(LevelCompleteEvents().empty());
}

TEST_F(GameScreensTest, TheProgressBarClampsTheReportedProgress) {
    StartGame();
    // Reports outside 0 to 1 are pulled to the nearer end, so 1.3 fills the bar and -0.2 empties
    // it.
    const std::pair<float, float> cases[] = {{0.4f, 0.4f}, {1.3f, 1.0f}, {-0.2f, 0.0f}, {1.0f, 1.0f}};
    for (const auto& [reported, fill] : cases) {
        Progress(reported);
        EXPECT_FLOAT_EQ(Fill(), fill) << reported;
    }
}

TEST_F(GameScreensTest, BackOpensTheMenuWhereTheOfflineEarningsAreClaimed) {
    StartGame();
    Seconds(1.0f);
    // The amounts differ so that the sum shows the claim was added: 10 + 25 = 35. The collected
    // amount must then be 0, or a second claim would pay again.
    LevelManager::instance()->coinsOfflineCollected = 25;
    GameManager::instance()->Progress.coins = 10;

    world.input().QueueKeyDown("Escape");  // history [Gameplay]: back opens the menu
    Frames(1);
    EXPECT_TRUE(GUISystem::instance->panelHistory.empty());
    Seconds(0.8f);
    // The prompt lies beneath the menu, so this asks whether a tap would reach it and not whether
    // it is active.
    EXPECT_FALSE(Tappable("TapToStart")) << "the menu covers the play screen";

    Tap("OfflineEarningsButton");
    EXPECT_EQ(Ui("Menu/View/OfflineEarning/Popup/Amount").Find<eng::Text>()->text, "$25");
    Seconds(0.8f);
    Tap("OfflineClaimButton");
    EXPECT_EQ(GameManager::instance()->Progress.coins, 35);
    EXPECT_EQ(LevelManager::instance()->coinsOfflineCollected, 0);
    Seconds(0.8f);
    EXPECT_FALSE(Active("Menu/View/OfflineEarning/Popup"));

    // Nothing to claim: the pop-up shows $0 and fades out again, adding nothing.
    GUIMenuPanel::instance()->ShowOfflineEarningPanel();
    EXPECT_EQ(Ui("Menu/View/OfflineEarning/Popup/Amount").Find<eng::Text>()->text, "$0");
    // The pop-up has to finish fading in before its button takes a tap.
    Seconds(0.8f);
    Tap("OfflineClaimButton");
    EXPECT_EQ(GameManager::instance()->Progress.coins, 35);
    Seconds(0.8f);
    EXPECT_FALSE(Active("Menu/View/OfflineEarning/Popup"));

    Tap("PlayButton");
    EXPECT_EQ(GUISystem::instance->panelHistory, std::vector<PanelNameID>{PanelNameID::Gameplay});
}

TEST_F(GameScreensTest, AnInvisibleInterfaceStillTakesTaps) {
    StartGame(R"({"type": "GUIConfiguration", "GuiVisible": false})");
    const eng::CanvasGroup& whole = *world.FindObject("GUICanvas")->Find<eng::CanvasGroup>();
    // An alpha of 0 makes the canvas invisible but must not block input, which the tap on the
    // prompt below proves.
    EXPECT_EQ(whole.alpha, 0.0f);
    Seconds(1.0f);
    Tap("TapToStart");
    EXPECT_EQ(bus.Only({"OnMinigameTaskStart"}).size(), 1u);

    GUIConfiguration::instance()->GuiVisible = true;
    // The value was written directly into the configuration, so the change handler is called to
    // carry it to the canvas group.
    GUIConfiguration::instance()->OnGuiVisibleValueChanged();
    EXPECT_EQ(whole.alpha, 1.0f);
}

// Faults of quick fingers and of the level cycle: each is checked against the screens as the
// player sees and taps them.
TEST_F(GameScreensTest, AWonLevelCannotBeClaimedAgainFromTheNextOne) {
    StartGame();
    PlaySubtask();
    PlaySubtask();
    ASSERT_EQ(GameManager::instance()->GameState(), GameState::PostGameplay);
    TapAsSoonAsPossible("ClaimButton");
    // Called directly because Tap would run two more frames and could miss the moment. The level
    // must end at 1, not 2.
    GUILevelEndPanel::instance()->OnClaimButton();  // a second tap before the next level begins
    Frames(1);
    ASSERT_EQ(GameManager::instance()->Progress.Level, 1);
    EXPECT_EQ(GUISystem::instance->panelHistory, std::vector<PanelNameID>{PanelNameID::Gameplay});

    Seconds(1.0f);
    // The history is [Gameplay], so back leads to the menu. A win entry left over from the last
    // level would show its screen again here.
    world.input().QueueKeyDown("Escape");
    Frames(1);
    Seconds(0.8f);
    EXPECT_FALSE(Active("GameoverWin/View")) << "back does not reopen the last level's win screen";
    // The game has left PostGameplay by now, so this claim must be ignored.
    GUILevelEndPanel::instance()->OnClaimButton();
    EXPECT_EQ(GameManager::instance()->Progress.Level, 1) << "a level not played is not won";
}

TEST_F(GameScreensTest, AQuickTapOnThePromptKeepsTheProgressBar) {
    StartGame();
    PlaySubtask();  // the car; the progress bar fades out as the plot view returns
    // Starts the garbage as early as the prompt allows, while the bar may still be fading out from
    // the car. The new show has to win over that fade; after a full second an old fade-out would
    // have hidden the bar.
    TapAsSoonAsPossible("TapToStart");
    Seconds(1.0f);
    EXPECT_TRUE(Active("Gameplay/View/Progress/Bar"));
    EXPECT_EQ(Ui("Gameplay/View/Progress/Bar").Find<eng::CanvasGroup>()->alpha, 1.0f);
    Progress(0.5f);
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
}

TEST_F(GameScreensTest, ThePromptIsOnScreenOnlyWhileItTakesTaps) {
    // Through a whole level: at its start, between its subtasks and under its win screen.
    StartGame();
    int shown = 0;
    // Checks frame by frame, so a prompt that is dead for a single frame is caught. The ASSERT
    // leaves just the lambda, which therefore has to return nothing.
    const auto watch = [&](float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            Frames(1);
            if (!Active("Gameplay/View/TapToStart")) continue;
            ++shown;
            ASSERT_TRUE(Tappable("TapToStart")) << "shown but dead, frame " << world.clock().frameNumber();
        }
    };
    watch(1.0f);
    PlaySubtask();
    watch(1.0f);
    PlaySubtask();
    ASSERT_EQ(GameManager::instance()->GameState(), GameState::PostGameplay);
    watch(1.5f);
    // Guards against an empty pass: had the prompt not appeared at all, the check inside watch
    // would not have run.
    EXPECT_GT(shown, 0);
}

}  // namespace

TEST_F(GameScreensTest, TheSettingsSwitchesSaveAtOnceAndHapticsOffLetsNoRequestThrough) {
    StartGame();
    // The gear opens Settings over play; each switch flips its setting and saves it at once.
    TapAsSoonAsPossible("SettingsGear");
    EXPECT_EQ(GUISystem::instance->currentPanel, PanelNameID::Settings);
    EXPECT_TRUE(Active("Gameplay/View")) << "play stays open underneath";
    // Reads and decrypts the save file anew on each call, so the checks see what has reached the
    // disk and not the values in memory. The ordered JSON type keeps the file's key order, which
    // the comparison of keys below relies on.
    const auto saved = [this] {
        return nlohmann::ordered_json::parse(
            Encryptor::DecryptBase64(eng::ReadTextFile(folders.SaveFile()).value()));
    };
    struct Case {
        const char* switchName;
        const char* key;
    };
    for (const Case& c :
         {Case{"SoundToggle", "sfxOn"}, Case{"MusicToggle", "musicOn"}, Case{"HapticsToggle", "hapticOn"}}) {
        // The settings start out on, so a single tap must leave false in the file. No frames are
        // run afterwards to wait for a later save.
        TapAsSoonAsPossible(c.switchName);
        EXPECT_EQ(saved()[c.key], false) << c.switchName << " writes " << c.key;
    }
    const PlayerProgress& progress = GameManager::instance()->Progress;
    EXPECT_FALSE(progress.sfxOn || progress.musicOn || progress.hapticOn);
    std::vector<std::string> keys;
    // The record is kept in a variable because items() refers into it; looping over
    // saved().items() would leave the loop reading a temporary that is already gone.
    const nlohmann::ordered_json record = saved();
    for (const auto& [key, value] : record.items()) keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"Level", "globalLevelDoneCount", "tutorialDone", "coins", "musicOn",
                                        "sfxOn", "hapticOn", "appQuitTime", "finishedTutorials"}))
        << "the save's format is unchanged";
    // The knob slid to the off side.
    Seconds(0.3f);
    EXPECT_LT(Ui("Settings/View/Card/RowSound/SoundToggle/Knob").Find<eng::UiRect>()->offset.x, 0.0f);

    // Back to play: a tool pick would pulse, but with haptics off nothing reaches the back end.
    TapAsSoonAsPossible("SettingsBackButton");
    EXPECT_TRUE(Active("Gameplay/View"));
    // Taken after the switch went off, so requests made while haptics were still on do not count
    // in the comparison.
    const int before = haptics.total();
    TapAsSoonAsPossible("TapToStart");
    TapAsSoonAsPossible("ToolButton_CarCrane");
    // Without proof that the tool was picked, an unchanged request count could just mean that the
    // tap missed.
    EXPECT_EQ(bus.Only({"OnToolChanged"}).size(), 1u) << "the tool was picked";
    EXPECT_EQ(haptics.total(), before) << "haptics off: no request at all";
    EXPECT_FALSE(haptics.HapticsActive());

    // On again: the next pulse goes through.
    HapticsManager::instance()->AllowHaptics(true);
    HapticsManager::instance()->TriggerLightImpact();
    EXPECT_EQ(haptics.total(), before + 1);
}

TEST_F(GameScreensTest, HapticsSwitchedOffInTheSaveStayOffAtTheNextStart) {
    // The save has to be on disk before StartGame, because the game loads it on starting. It is
    // encrypted as the game's own saves are and holds the same keys in the same order.
    eng::WriteTextFileAtomic(
        folders.SaveFile(),
        Encryptor::EncryptBase64(R"({"Level":0,"globalLevelDoneCount":0,"tutorialDone":true,)"
                                 R"("coins":0,"musicOn":true,"sfxOn":true,"hapticOn":false,)"
                                 R"("appQuitTime":0.0,"finishedTutorials":0})"));
    StartGame();
    EXPECT_FALSE(GameManager::instance()->Progress.hapticOn);
    TapAsSoonAsPossible("TapToStart");
    TapAsSoonAsPossible("ToolButton_CarCrane");
    EXPECT_FALSE(haptics.HapticsActive()) << "the back end's own switch is off";
    // The total may consist of switch requests alone. Picking the tool would normally add a light
    // impact, and that would make the total larger than the switch count.
    EXPECT_EQ(haptics.total(), haptics.count(eng::HapticRequest::Switch))
        << "no request but the switch from a game started with haptics off";
}
