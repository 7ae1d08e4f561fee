// The played level: the plot's subtask list and hiding rule, the house's floors, the level
// manager's progress rules and done button, the level end and the placing of plots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/spawn.h"
#include "engine/scene/world.h"
#include "game/flow/building_plot.h"
#include "game/flow/game_manager.h"
#include "game/flow/house.h"
#include "game/flow/level_manager.h"
#include "game/minigames/cleaning/paint_change_progress.h"
#include "support/bus_recorder.h"
#include "support/frames.h"
#include "support/game_fixture.h"

namespace {

// A subtask object: its component, a camera and a tool centre at `center`.
std::string Subtask(const std::string& name, const std::string& type, const std::string& fields = "",
                    const std::string& center = "[1, 2, 3]", const std::string& extraChildren = "") {
    // `fields` and `extraChildren` are pasted straight after an existing entry, so each must be
    // empty or begin with a comma. The camera gets priority 7 so that a test can see it lowered.
    return R"({"name": ")" + name + R"(", "components": [{"type": ")" + type +
           R"(", "ToolCenterPositionTransform": ")" + name + "/Center\"" + fields + R"(}],
        "children": [{"name": ")" +
           name + R"(Camera", "components": [{"type": "VirtualCamera", "priority": 7}]},
                     {"name": "Center", "transform": {"position": )" +
           center + "}}" + extraChildren + "]}";
}

// Car, two garbage areas, two pools (only the first is offered); no drunks, no hot items.
std::string BigPlot() {
    // The controllers stand in another order than the one of play: the pool's comes first here,
    // the car's first in the list of subtasks. The order in the list therefore can't come from
    // this text.
    return R"({"name": "BigPlot", "components": [{"type": "BuildingPlot", "PlotSize": "Big", "plotCamera": "PlotCamera"}],
      "children": [
        {"name": "PlotCamera", "components": [{"type": "VirtualCamera"}]},
        {"name": "House", "components": [{"type": "House", "secondFloor": "House/Second", "roof": "House/Roof"}],
         "children": [{"name": "Second"}, {"name": "Roof"}]},
        )" +
           Subtask("Car", "CarRemovalSubtask", "", "[4, 2, 1]") + ", " +
           Subtask("GarbageA", "GarbageRemovalSubtask", R"(, "SubtaskPlacement": "FirstFloor")") + ", " +
           Subtask("GarbageB", "GarbageRemovalSubtask", R"(, "SubtaskPlacement": "SecoundFloor")") + ", " +
           Subtask("Pool", "PoolCleaningSubtask", R"(, "paintChangeProgress": "Pool/Water")", "[1, 2, 3]",
                   R"(, {"name": "Water", "components": [{"type": "PaintChangeProgress"}]})") +
           ", " + Subtask("Pool2", "PoolCleaningSubtask") + R"(,
        {"name": "Controllers", "components": [
          {"type": "PoolCleaningController", "subtasks": ["Pool", "Pool2"]},
          {"type": "CarRemovalController", "subtasks": ["Car"]},
          {"type": "GarbageRemovalController", "subtasks": ["GarbageA", "GarbageB"]},
          {"type": "DrunksController"}, {"type": "HotItemController"}]}]})";
}

std::string SmallPlot() {
    // A single garbage subtask and no house. The other four controllers are present without
    // subtasks, so a plot has to work with empty ones.
    return R"({"name": "SmallPlot", "components": [{"type": "BuildingPlot", "PlotSize": "Small", "plotCamera": "PlotCamera"}],
      "children": [{"name": "PlotCamera", "components": [{"type": "VirtualCamera"}]}, )" +
           Subtask("Garbage", "GarbageRemovalSubtask") + R"(,
        {"name": "Controllers", "components": [
          {"type": "PoolCleaningController"}, {"type": "CarRemovalController"},
          {"type": "GarbageRemovalController", "subtasks": ["Garbage"]},
          {"type": "DrunksController"}, {"type": "HotItemController"}]}]})";
}

// Plays a level made of the two plots above. The level manager starts it by itself, and tests then
// drive it through StartSubtask and progress messages, without playing a minigame.
class LevelFlowTest : public ::testing::Test {
protected:
    // The files must be written before the scene is loaded. One test calls this again to get a
    // fresh level, so it has to work on a world that is already in use.
    void SetUp() override {
        folders.content.Write("plots/plot_0.json", BigPlot());
        folders.content.Write("plots/plot_1.json", SmallPlot());
        // The slots differ in position, so a plot's place tells which slot was chosen. The big one
        // is also turned by 30 degrees, to show that the turn is not passed on to the plot.
        folders.content.Write("scenes/game.json", R"({"objects": [
            {"name": "GameManager", "components": [{"type": "GameManager"}]},
            {"name": "TimeManager", "components": [{"type": "TimeManager"}]},
            {"name": "LevelManager", "components": [{"type": "LevelManager", "smallBuildingSlot": "Slots/Small",
               "mediumBuildingSlot": "Slots/Medium", "bigBuildingSlot": "Slots/Big"}]},
            {"name": "Slots", "children": [
               {"name": "Small", "transform": {"position": [-50, 0, 0]}},
               {"name": "Medium", "transform": {"position": [0, 0, 0]}},
               {"name": "Big", "transform": {"position": [50, 0, 7], "rotation": [0, 30, 0]}}]}]})");
        eng::LoadScene(world, "scenes/game.json");
        Frames(1);  // Menu, PreGameplay (the plot is placed), Gameplay (the plot view starts)
    }
    void Frames(int n) { testing_support::RunFrames(world, n); }
    void Seconds(float s) { testing_support::RunSeconds(world, s); }
    LevelManager& levels() { return *LevelManager::instance(); }
    // Looked up at each call, because a new level replaces the current plot. A test that needs the
    // earlier plot has to keep its own Ref to it.
    BuildingPlot& plot() { return *levels().currentBuildingPlot; }
    // Sends the message on the bus directly, so any value can be reported at any moment.
    void Progress(float p) { Messenger<float>::Broadcast("OnGUIProgressChanged", p); }
    // A single report of 1.0 completes the subtask without the done button ever being offered.
    void FinishCurrent() {
        levels().StartSubtask();
        Progress(1.0f);
    }

    testing_support::GameFolders folders{2};
    eng::World world;
    // Tests that read it call Clear first, so that events from the start of the level don't count.
    testing_support::BusRecorder bus;
};

std::vector<std::string> Texts(const std::vector<SubtaskIdentifierPtr>& subtasks) {
    std::vector<std::string> texts;
    // ToString says nothing about hiding, so the flag is added to the text here.
    for (const auto& s : subtasks) texts.push_back(s->ToString() + (s->isHidden ? " hidden" : ""));
    return texts;
}

TEST_F(LevelFlowTest, ThePlotListsItsSubtasksInPlayOrderWithThePoolHiddenBehindTheCar) {
    // The number after the kind counts within that kind: the garbage areas are 0 and 1, while car
    // and pool are both 0. Pool2 is absent, as a plot offers one pool only.
    EXPECT_EQ(Texts(plot().GetAllSubtasks()),
              (std::vector<std::string>{"SubtaskGUIIdentifier: CarRemoval 0 Car isDone: False",
                                        "SubtaskGUIIdentifier: GarbageRemoval 0 GarbageA isDone: False",
                                        "SubtaskGUIIdentifier: GarbageRemoval 1 GarbageB isDone: False",
                                        "SubtaskGUIIdentifier: PoolCleaning 0 Pool isDone: False hidden"}));
    EXPECT_TRUE(plot().CheckIfPoolTaskExist());
    EXPECT_FALSE(plot().AllSubtaskDone());

    SubtaskIdentifier orphan(MinigameTaskType::Drunks, 0, world.CreateObject("Gone").transform());
    // Destroys the target while the identifier still refers to it. ToString must notice this and
    // not ask the dead object for its name.
    world.DestroyAtOnce(orphan.TargetTransform->object());
    EXPECT_EQ(orphan.ToString(), "not ready");
}

TEST_F(LevelFlowTest, TheBigPlotGoesToTheBigSlotUnturnedAndThePreviousPlotGoesHalfASecondLater) {
    EXPECT_EQ(plot().transform().position(), glm::vec3(50, 0, 7));
    // glm::quat takes w first, so this is no rotation at all, although the slot itself is turned.
    EXPECT_EQ(plot().transform().rotation(), glm::quat(1, 0, 0, 0));
    // A Ref turns false once its plot is destroyed, which the last checks depend on; a plain
    // reference would dangle.
    eng::Ref<BuildingPlot> first = levels().currentBuildingPlot;

    // With two levels, 1 % 2 = 1 picks plot_1.json, the small plot.
    GameManager::instance()->Progress.Level = 1;
    GameManager::instance()->GameState(GameState::Menu);  // the next level starts at once
    EXPECT_EQ(plot().object().name(), "SmallPlot");
    EXPECT_EQ(plot().transform().position(), glm::vec3(-50, 0, 0));
    // Brackets the delay of half a second: the old plot is still there at 0.45 s and gone at 0.55
    // s.
    Seconds(0.45f);
    EXPECT_TRUE(first);
    Seconds(0.1f);
    EXPECT_FALSE(first);
}

TEST_F(LevelFlowTest, TheStartAndEndOfASubtaskReachOnlyItsOwnPlotWhileThePreviousOneLivesOn) {
    // The same plot twice in a row, in the same slot: the previous one lives on for 0.5 s, its
    // controllers listening, when the player taps to start at once.
    eng::Ref<BuildingPlot> previous = levels().currentBuildingPlot;
    // Progress.Level is still 0, so plot_0.json is placed once more.
    GameManager::instance()->GameState(GameState::Menu);
    // Unless these are two separate plots, the checks below would prove nothing.
    ASSERT_NE(&plot(), previous.get());
    bus.Clear();
    levels().StartSubtask();
    EXPECT_EQ(plot().currentSubtask, plot().GetAllSubtasks()[0]);
    EXPECT_EQ(previous->currentSubtask, nullptr) << "not the previous plot's current subtask";
    // Both plots have a car subtask and hear the same messages, so a second camera change would
    // mean that the old plot had started its own.
    EXPECT_EQ(bus.Only({"ChangeCamera"}).size(), 1u) << "only the new plot's car subtask started";
    EXPECT_EQ(bus.Only({"OnGUIProgressChanged"}), std::vector<std::string>{"OnGUIProgressChanged(0.0)"});
    Progress(1.0f);
    // Counts inside one plot's tree. A search by name through the whole world could not tell which
    // plot an effect belongs to.
    const auto effects = [](BuildingPlot& p) {
        int count = 0;
        p.object().VisitDepthFirst(false, [&](eng::SceneObject& o) {
            count += o.name() == "DoneEffect" ? 1 : 0;
            return true;
        });
        return count;
    };
    EXPECT_EQ(effects(plot()), 1);
    EXPECT_EQ(effects(*previous), 0) << "the previous plot's car subtask did not finish";
}

TEST_F(LevelFlowTest, ProgressOffersTheDoneButtonOnceAndCompletesAtTheThreshold) {
    struct Case {
        std::vector<float> reports;
        std::vector<std::string> expected;
    };
    const std::string done = "OnMinigameTaskDone(SubtaskGUIIdentifier: CarRemoval 0 Car isDone: True)";
    // In the first case 0.5 does nothing, 0.85 shows the button, 0.9 doesn't show it again, and
    // 1.0 hides it and completes. In the second the button was never shown, so there is nothing to
    // hide. In the third 0.95 is still too little to complete.
    const Case cases[] = {
        {{0.5f, 0.85f, 0.9f, 1.0f}, {"OnShowDoneBtn(true)", "OnShowDoneBtn(false)", done}},
        {{1.0f}, {done}},
        {{0.9f, 0.95f}, {"OnShowDoneBtn(true)"}},
    };
    for (const Case& c : cases) {
        SetUp();  // a fresh level for each case
        levels().StartSubtask();
        bus.Clear();
        for (float p : c.reports) Progress(p);
        EXPECT_EQ(bus.Only({"OnShowDoneBtn", "OnMinigameTaskDone"}), c.expected) << c.reports.size();
        // The subtask keeps the last value reported, whether or not that completed it.
        EXPECT_FLOAT_EQ(plot().GetAllSubtasks()[0]->progress, c.reports.back());
    }
}

TEST_F(LevelFlowTest, TheDoneButtonStopsThePoolsMeterAndASecondPressDoesNothing) {
    // Marks the car and both garbage areas as done, which leaves the pool at index 3 as the next
    // to start. Setting the flags directly sends no messages.
    for (int i = 0; i < 3; ++i) plot().GetAllSubtasks()[static_cast<std::size_t>(i)]->isDone = true;
    levels().StartSubtask();
    auto* meter = world.FindObject("Water")->Find<PaintChangeProgress>();
    EXPECT_TRUE(meter->calculateProgress) << "starting the pool switches its meter on";
    // Enough to offer the button but not to complete, so it is the press that ends the subtask.
    Progress(0.9f);
    bus.Clear();
    levels().OnDoneButtonClicked();
    levels().OnDoneButtonClicked();
    EXPECT_FALSE(meter->calculateProgress);
    EXPECT_EQ(bus.Only({"OnShowDoneBtn", "OnMinigameTaskDone"}),
              (std::vector<std::string>{
                  "OnShowDoneBtn(false)",
                  "OnMinigameTaskDone(SubtaskGUIIdentifier: PoolCleaning 0 Pool isDone: True)"}));
}

TEST_F(LevelFlowTest, AFinishedSubtaskReturnsToThePlotViewAndTheLastOneEndsTheLevelADelayLater) {
    // Longer than the 0.7 s of the plot view transition that the first frame began, so its end is
    // not counted among the events below.
    Seconds(1.0f);
    FinishCurrent();
    bus.Clear();
    // 0.99 s plus one frame fixes the wait after a finished subtask at about one second. The 0.69
    // s further down does the same for the 0.7 s of the transition.
    Seconds(0.99f);
    EXPECT_TRUE(bus.Only({"OnPlotViewTransitionStart"}).empty());
    Frames(1);
    EXPECT_EQ(bus.Only({"OnPlotViewTransitionStart", "ChangeCamera"}),
              (std::vector<std::string>{"OnPlotViewTransitionStart()", "ChangeCamera(PlotCamera, 0.5)"}));
    Seconds(0.69f);
    EXPECT_TRUE(bus.Only({"OnPlotViewTransitionDone"}).empty());
    Frames(1);
    EXPECT_EQ(bus.Only({"OnPlotViewTransitionDone"}).size(), 1u);
    EXPECT_EQ(GameManager::instance()->GameState(), GameState::Gameplay) << "other subtasks remain";

    // Two garbage areas and the pool are left. The state is checked straight after the last one,
    // because the level may end only after the delay.
    for (int i = 0; i < 3; ++i) FinishCurrent();
    EXPECT_EQ(GameManager::instance()->GameState(), GameState::Gameplay) << "not at once";
    Seconds(1.0f);
    EXPECT_EQ(GameManager::instance()->GameState(), GameState::PostGameplay);
    EXPECT_FALSE(plot().currentSubtask) << "the finished level clears its current subtask";

    bus.Clear();
    levels().StartSubtask();  // nothing left: nothing happens
    EXPECT_TRUE(bus.events.empty());
}

TEST_F(LevelFlowTest, AStartReachesOnlyTheSubtaskOfItsKindAndTheDoneEffectSitsAtItsToolCentre) {
    bus.Clear();
    levels().StartSubtask();
    EXPECT_EQ(bus.Only({"ChangeCamera"}), (std::vector<std::string>{"ChangeCamera(CarCamera, 0.5)"}));
    // The plot's text gives this camera priority 7, so the 0 was set by the game.
    EXPECT_EQ(world.FindObject("CarCamera")->Find<eng::VirtualCamera>()->priority, 0)
        << "a subtask's camera is not live until selected";
    Progress(1.0f);
    // The slot at (50, 0, 7) plus the tool centre at (4, 2, 1) would be (54, 2, 8); for a car the
    // height is replaced by 0.
    EXPECT_EQ(world.FindObject("DoneEffect")->transform().position(), glm::vec3(54, 0, 8))
        << "cars: on the ground";
    EXPECT_EQ(world.FindObject("DoneEffect")->transform().parent()->object().name(), "Car");

    bus.Clear();
    // With the car done, the next start goes to GarbageA, which also announces the floor it lies
    // on.
    levels().StartSubtask();
    EXPECT_EQ(
        bus.Only({"ChangeCamera", "OnActiveFloorChange"}),
        (std::vector<std::string>{"ChangeCamera(GarbageACamera, 0.5)", "OnActiveFloorChange(FirstFloor)"}));
}

TEST_F(LevelFlowTest, TheHouseShowsTheFloorOfTheSubtask) {
    struct Case {
        SubtaskPlacement placement;
        bool second, roof;
    };
    House& house = *world.FindInScene<House>();
    // The 7 is no named placement and must behave like Outdoor, with everything shown.
    for (const Case& c :
         {Case{SubtaskPlacement::FirstFloor, false, false}, Case{SubtaskPlacement::SecoundFloor, true, false},
          Case{SubtaskPlacement::Outdoor, true, true}, Case{static_cast<SubtaskPlacement>(7), true, true}}) {
        house.SetActiveFloor(c.placement);
        EXPECT_EQ(house.secondFloor->isActive(), c.second) << static_cast<int>(c.placement);
        EXPECT_EQ(house.roof->isActive(), c.roof) << static_cast<int>(c.placement);
    }
    // Hides the second floor first; otherwise the check after the broadcast would pass even if
    // nothing had reacted.
    house.SetActiveFloor(SubtaskPlacement::FirstFloor);
    Messenger<>::Broadcast("OnPlotViewTransitionStart");
    EXPECT_TRUE(house.secondFloor->isActive()) << "every plot view starts with all floors shown";

    // Clears the house's reference only, so SetActiveFloor has to cope with a roof that is not
    // set.
    house.roof.Reset();  // a house without a roof: only the floor changes
    house.SetActiveFloor(SubtaskPlacement::FirstFloor);
    EXPECT_FALSE(house.secondFloor->isActive());
}

}  // namespace
