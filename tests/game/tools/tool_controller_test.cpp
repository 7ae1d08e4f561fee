// The tool controller: picking a tool at the subtask's tool centre, the three planes, the
// movement box, the frames that take a touch over, suspending and the end of a subtask; and
// the authored tool set.
#include "game/tools/tool_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/spawn.h"
#include "engine/scene/world.h"
#include "game/core/messenger.h"
#include "game/flow/building_plot.h"
#include "game/flow/level_manager.h"
#include "support/game_fixture.h"
#include "support/log_capture.h"
#include "support/repository_files.h"

namespace {

// Plays a ToolController headlessly: the fixture writes a tool set and a plot as JSON, spawns
// them, then steers the controller from outside. Picks, suspends and the end of a subtask are
// messenger broadcasts whose effect is checked without a frame in between, whereas finger input is
// queued and needs a frame to arrive. The tests then read back the shown transforms, visibility,
// movement box and touch state. A captured log runs through each fixture test and fails it on an
// error line. The last test leaves the fixture aside and checks the authored tool scene itself.
constexpr float kFrame = eng::World::kHeadlessFrameTime;
// Must agree with the position of Center in kPlot. The three values differ so that swapped axes
// show up in the checks.
constexpr glm::vec3 kCentre{2, 1, 3};
// Must agree with the range written as a literal in Tool(). Around kCentre it gives a box of -3 to
// 7 on x, -4 to 6 on y and -2 to 8 on z.
constexpr float kRange = 5.0f;
// With this gain one pixel of finger motion moves the tool one unit at 60 frames per second
// on the 1080 pixel wide screen.
constexpr float kUnitGain = 1080.0f * 60.0f;

// The type string fills three fields: it selects the tool type and also names the scene object for
// ToolGO and ToolTR. The child objects built in SetUp therefore have to carry exactly these names.
std::string Tool(const char* type, const char* plane) {
    return std::string(R"({"ToolType": ")") + type + R"(", "ToolGO": ")" + type + R"(", "ToolTR": ")" + type +
           R"(", "MovementPlane": ")" + plane +
           R"(", "BoundriesRangeFromStartPoint": 5, "inputMoveSpeed": 64800})";
}

// A plot with one garbage subtask whose tool centre is kCentre.
constexpr const char* kPlot =
    R"({"name": "Plot", "components": [{"type": "BuildingPlot", "plotCamera": "PlotCamera"}],
  "children": [
    {"name": "PlotCamera", "components": [{"type": "VirtualCamera", "priority": 0}]},
    {"name": "Garbage", "components": [{"type": "GarbageRemovalSubtask", "ToolCenterPositionTransform": "Garbage/Center"}],
     "children": [{"name": "GarbageCamera", "components": [{"type": "VirtualCamera"}]},
                  {"name": "Center", "transform": {"position": [2, 1, 3]}}]},
    {"name": "Controllers", "components": [
      {"type": "PoolCleaningController"}, {"type": "CarRemovalController"},
      {"type": "GarbageRemovalController", "subtasks": ["Garbage"]},
      {"type": "DrunksController"}, {"type": "HotItemController"}]}]})";

class ToolControllerTest : public ::testing::Test {
protected:
    // The level manager gets its plot, and the plot its current subtask, by hand before the tools
    // spawn. A pick reads the tool centre through that chain.
    void SetUp() override {
        // The speed stands in the JSON as a plain number, so this ties it to the constant: 1080 *
        // 60 = 64800. If they drifted apart, a pixel would no longer equal one unit and the
        // expected positions below would be wrong.
        ASSERT_FLOAT_EQ(kUnitGain, 64800.0f);
        std::string tools;
        // The order has to follow the values of ToolType, because the helpers index Tools by the
        // enum value. LeafBlower, for example, is expected at index 2. Together the entries cover
        // all three planes.
        const char* entries[][2] = {{"PoolSponge", "XY"},
                                    {"CarCrane", "XZ"},
                                    {"LeafBlower", "YZ"},
                                    {"Mobilizer", "XZ"},
                                    {"MagnifyingGlass", "XZ"}};
        std::string children;
        for (const auto& entry : entries) {
            tools += (tools.empty() ? "" : ", ") + Tool(entry[0], entry[1]);
            children += std::string(children.empty() ? "" : ", ") + R"({"name": ")" + entry[0] +
                        R"(", "active": false})";
        }
        folders.content.Write("tools.json",
                              R"({"name": "Tools", "components": [{"type": "ToolController", "Tools": [)" +
                                  tools + "]}], \"children\": [" + children + "]}");
        folders.content.Write("plot.json", kPlot);

        world.CreateObject("LevelManager").AddComponent<LevelManager>();
        eng::SceneObject& plotObject = eng::SpawnTemplate(world, "plot.json");
        BuildingPlot* plot = plotObject.Find<BuildingPlot>();
        plot->currentSubtask = plot->GetAllSubtasks().at(0);
        LevelManager::instance()->currentBuildingPlot = eng::Ref<BuildingPlot>(plot);
        eng::SpawnTemplate(world, "tools.json");
        tools_ = ToolController::instance();
        Frames(1);
    }
    // Errors logged at any point of the test, set-up included, fail it here even when its own
    // checks pass.
    void TearDown() override {
        for (const auto& line : log.lines) {
            EXPECT_NE(line.level, eng::LogLevel::Error) << line.text;
        }
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    // One frame with the pointer event applied at its start.
    void Pointer(eng::Input::PointerEvent kind, glm::vec2 at) {
        // Remembered because Drag and Up are relative to the last position sent.
        pointer = at;
        world.input().QueuePointer(kind, at);
        Frames(1);
    }
    void Down(glm::vec2 at = {500, 500}) { Pointer(eng::Input::PointerEvent::Down, at); }
    // Offsets add up over successive drags: after Down at (500, 500), a drag by (3, 2) sends (503,
    // 502), and the next drag starts from there. Up repeats the last position, so a release brings
    // no motion of its own.
    void Drag(glm::vec2 by) { Pointer(eng::Input::PointerEvent::Move, pointer + by); }
    void Up() { Pointer(eng::Input::PointerEvent::Up, pointer); }
    static void Pick(ToolType tool) { Messenger<ToolType>::Broadcast("OnToolChanged", tool); }
    static void Activate(bool on) { Messenger<bool>::Broadcast("OnActivateTool", on); }
    // Throws for a tool type without an entry, so it must not be called with a value outside the
    // set.
    eng::Transform& ToolTransform(ToolType tool) {
        return *tools_->Tools.at(static_cast<std::size_t>(tool)).ToolTR;
    }
    glm::vec3 Shown(ToolType tool) { return ToolTransform(tool).position(); }
    std::vector<bool> Visible() const {
        std::vector<bool> visible;
        for (const ToolInfo& tool : tools_->Tools) visible.push_back(tool.ToolGO->isActive());
        return visible;
    }
    // Compares the distance between the points rather than each axis, and prints the actual
    // position, since the distance alone would not tell which axis is off.
    static void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what = "") {
        EXPECT_NEAR(glm::length(actual - expected), 0.0f, 1e-3f)
            << what << " (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
    }

    testing_support::LogCapture log;  // first in, last out: sees the whole test
    testing_support::GameFolders folders{1};
    eng::World world;
    ToolController* tools_ = nullptr;
    glm::vec2 pointer{0.0f};
};

TEST_F(ToolControllerTest, PickingAToolShowsOnlyItPlacesItAtTheToolCentreAndBoxesIt) {
    EXPECT_EQ(Visible(), std::vector<bool>(5, false));  // authored visibility until the first pick
    EXPECT_FALSE(tools_->isToolEnabled);
    Pick(ToolType::LeafBlower);
    EXPECT_EQ(Visible(), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_TRUE(log.Contains("ToolController: OnToolChanged: newTool: LeafBlower"));
    EXPECT_EQ(tools_->CurrentTool, ToolType::LeafBlower);
    EXPECT_EQ(tools_->currentMovementPlane, MovementPlane::YZ);
    EXPECT_EQ(tools_->currentToolTransform.get(), &ToolTransform(ToolType::LeafBlower));
    ExpectNear(Shown(ToolType::LeafBlower), kCentre);
    ExpectNear(tools_->position, kCentre);
    ExpectNear(tools_->ToolStartPosition, kCentre);
    // All three axes are bounded, including x, which a YZ tool does not move along. Exact
    // comparison works because the limits are small whole numbers: -3, 7, -4, 6, -2, 8.
    EXPECT_EQ((std::vector<float>{tools_->POS_MIN_X, tools_->POS_MAX_X, tools_->POS_MIN_Y, tools_->POS_MAX_Y,
                                  tools_->POS_MIN_Z, tools_->POS_MAX_Z}),
              (std::vector<float>{2 - kRange, 2 + kRange, 1 - kRange, 1 + kRange, 3 - kRange, 3 + kRange}));
    EXPECT_TRUE(tools_->isToolEnabled);
    EXPECT_FALSE(tools_->isMouseDown);

    Pick(ToolType::PoolSponge);
    EXPECT_EQ(Visible(), (std::vector<bool>{true, false, false, false, false}));
}

// The plane text only labels the case and names the test; the plane in force comes from the tool's
// entry in SetUp. It must be unique among the cases, hence suffixes such as "XZ-up".
struct PlaneCase {
    ToolType tool;
    const char* plane;
    glm::vec2 swipe;  // pixels: right, up
    glm::vec3 moved;  // world units
};

class ToolPlaneTest : public ToolControllerTest, public ::testing::WithParamInterface<PlaneCase> {};

// The touch frame only records where the finger is, so the first motion has something to be
// measured from. After that a swipe of (3, 2) gives x + 3 and z + 2 on XZ, while on YZ rightward
// motion goes to z and upward motion to y.
TEST_P(ToolPlaneTest, FingerMotionMovesTheTwoAxesOfThePlaneOnlyFromTheFrameAfterTheTouch) {
    const PlaneCase& c = GetParam();
    Pick(c.tool);
    Down();
    ExpectNear(Shown(c.tool), kCentre, "the touch frame");
    EXPECT_TRUE(tools_->isMouseDown);
    Drag(c.swipe);
    ExpectNear(Shown(c.tool), kCentre + c.moved, c.plane);
    ExpectNear(tools_->position, kCentre + c.moved, "target");
}

INSTANTIATE_TEST_SUITE_P(Planes, ToolPlaneTest,
                         ::testing::Values(PlaneCase{ToolType::PoolSponge, "XY", {3, 2}, {3, 2, 0}},
                                           PlaneCase{ToolType::CarCrane, "XZ", {3, 2}, {3, 0, 2}},
                                           PlaneCase{ToolType::CarCrane, "XZ-up", {0, 4}, {0, 0, 4}},
                                           PlaneCase{ToolType::LeafBlower, "YZ", {3, 2}, {0, 2, 3}},
                                           PlaneCase{ToolType::LeafBlower, "YZ-right", {4, 0}, {0, 0, 4}}),
                         [](const auto& info) {
                             std::string name = info.param.plane;
                             // Test names may hold only letters, digits and underscores, so
                             // "XZ-up" becomes "XZ_up".
                             for (char& ch : name) ch = ch == '-' ? '_' : ch;
                             return name;
                         });

TEST_F(ToolControllerTest, TheBoxStopsTheToolAtItsFaceAndDraggingBackLeavesTheFaceAtOnce) {
    Pick(ToolType::PoolSponge);
    Down();
    // Unbounded, this would reach x = 42 and y = -39; the box holds it at 7 and -4. If the excess
    // were kept in the target, the finger would have to travel back 35 pixels before the tool left
    // the x face.
    Drag({40, -40});
    ExpectNear(Shown(ToolType::PoolSponge), {2 + kRange, 1 - kRange, 3});
    Drag({-1, 1});  // no overshoot to work off
    ExpectNear(Shown(ToolType::PoolSponge), {2 + kRange - 1, 1 - kRange + 1, 3});
}

TEST_F(ToolControllerTest, LiftingLeavesTheToolInPlaceAndTheNextTouchContinuesFromThere) {
    Pick(ToolType::CarCrane);
    Down();
    Drag({2, 0});
    Up();
    // Frames without a finger must neither drift the tool nor return it to the centre.
    Frames(3);
    ExpectNear(Shown(ToolType::CarCrane), kCentre + glm::vec3(2, 0, 0));
    Down({100, 100});  // far from where the last touch ended: no jump
    ExpectNear(Shown(ToolType::CarCrane), kCentre + glm::vec3(2, 0, 0));
    Drag({1, 0});
    ExpectNear(Shown(ToolType::CarCrane), kCentre + glm::vec3(3, 0, 0));
}

TEST_F(ToolControllerTest, APickOrAResumeWhileTheFingerIsHeldTakesTheTouchOverWithoutAJump) {
    Down();
    Drag({30, 0});  // no tool yet: nothing moves
    Pick(ToolType::CarCrane);
    // These two pixels are lost on purpose: the frame sets isMouseDown and notes the finger
    // position. Measuring from the original touch instead would throw the tool 32 units sideways.
    Drag({2, 0});  // the first held frame only takes the touch over
    ExpectNear(Shown(ToolType::CarCrane), kCentre);
    EXPECT_TRUE(tools_->isMouseDown);
    Drag({1, 0});
    ExpectNear(Shown(ToolType::CarCrane), kCentre + glm::vec3(1, 0, 0));

    // Motion during a suspension is dropped, not saved up. Resuming clears isMouseDown, so the
    // next held frame again only takes the touch over and just the last pixel counts: x goes from
    // 3 to 4.
    Activate(false);
    Drag({2, 0});
    ExpectNear(Shown(ToolType::CarCrane), kCentre + glm::vec3(1, 0, 0));
    EXPECT_EQ(Visible()[1], true);  // suspended, not hidden
    Activate(true);
    EXPECT_FALSE(tools_->isMouseDown);
    Drag({2, 0});
    ExpectNear(Shown(ToolType::CarCrane), kCentre + glm::vec3(1, 0, 0));
    Drag({1, 0});
    ExpectNear(Shown(ToolType::CarCrane), kCentre + glm::vec3(2, 0, 0));
}

TEST_F(ToolControllerTest, PickingTheSameToolAgainReplacesItAtTheCentreAndRecomputesTheBox) {
    Pick(ToolType::CarCrane);
    Down();
    Drag({3, 3});
    // Puts the tool far outside its box. A pick that started from the tool's present place would
    // leave it at 40 with an upper x limit of 45 instead of 7.
    tools_->Tools[1].ToolTR->SetPosition({40, 40, 40});
    Pick(ToolType::CarCrane);
    ExpectNear(Shown(ToolType::CarCrane), kCentre);
    EXPECT_FLOAT_EQ(tools_->POS_MAX_X, 2 + kRange);
}

TEST_F(ToolControllerTest, ADoneSubtaskHidesEveryToolAndStopsInputEvenWhileHeld) {
    Pick(ToolType::Mobilizer);
    Down();
    Messenger<SubtaskIdentifierPtr>::Broadcast("OnMinigameTaskDone",
                                               LevelManager::instance()->currentBuildingPlot->currentSubtask);
    EXPECT_EQ(Visible(), std::vector<bool>(5, false));
    EXPECT_FALSE(tools_->isToolEnabled);
    // The finger was never lifted, so it is the disabled tool that stops the motion, not the end
    // of a touch.
    Drag({3, 3});
    ExpectNear(Shown(ToolType::Mobilizer), kCentre);
}

TEST_F(ToolControllerTest, AToolWithoutAnEntryHidesEveryToolAndKeepsThePreviousCurrent) {
    Pick(ToolType::CarCrane);
    // The set has entries 0 to 4, so 7 finds none. The previous tool is hidden as well, yet
    // CurrentTool and its transform still refer to it: being current does not imply being visible.
    Pick(static_cast<ToolType>(7));
    EXPECT_EQ(Visible(), std::vector<bool>(5, false));
    EXPECT_EQ(tools_->CurrentTool, ToolType::CarCrane);
    EXPECT_EQ(tools_->currentToolTransform.get(), &ToolTransform(ToolType::CarCrane));
}

TEST(ToolSetTest, TheAuthoredToolsAreOneHiddenCarrierPerToolTypeInTypeOrder) {
    testing_support::GameFolders folders{1};
    testing_support::CopyRepositoryContent(
        folders.content, {"scenes/tools.json", "layers.json", "anim/tool_move.json", "anim/tool_idle.json",
                          "anim/tool_moving.json"});
    eng::World world;
    auto* controller = eng::SpawnTemplate(world, "scenes/tools.json").Find<ToolController>();
    ASSERT_NE(controller, nullptr);
    // Stops the test here on a mismatch, because the loop indexes Tools by enum value and would
    // otherwise read past the end.
    ASSERT_EQ(controller->Tools.size(), std::size(eng::EnumNames<ToolType>::members));
    for (const auto& [type, name] : eng::EnumNames<ToolType>::members) {
        const ToolInfo& tool = controller->Tools[static_cast<std::size_t>(type)];
        EXPECT_EQ(tool.ToolType, type) << name;
        EXPECT_EQ(tool.ToolGO->name(), name);
        EXPECT_EQ(&tool.ToolTR->object(), tool.ToolGO.get()) << name;
        EXPECT_EQ(tool.ToolTR->parent(), &controller->transform()) << name;  // local equals world
        EXPECT_FALSE(tool.ToolGO->isActive()) << name;
        // A range of zero would shrink the box to a single point and pin the tool to the centre.
        EXPECT_GT(tool.BoundriesRangeFromStartPoint, 0.0f) << name;
    }
    // The second half of the parent check above: a carrier's local position matches its world
    // position only while the controller sits at the origin.
    EXPECT_EQ(controller->transform().position(), glm::vec3(0.0f));
}

}  // namespace
