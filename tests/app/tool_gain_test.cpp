// Every tool on every plot moves one to one with the finger on the screen, through its
// subtask's camera, and keeps inside what that camera shows; and the same drag moves a tool
// equally far at 30 and at 60 frames a second.
#include <gtest/gtest.h>

#include <string>

#include "engine/camera/camera.h"
#include "game/core/messenger.h"
#include "game/flow/building_plot.h"
#include "game/flow/level_manager.h"
#include "game/tools/tool_controller.h"
#include "game/tools/tool_visuals.h"
#include "play_session.h"

namespace {

using testing_support::PlaySession;

// Puts the finger down low on the screen and drags it by `by` in steps of `step`
// pixels a frame; the tool's model is looked at where it stood and where it ends up, at the
// height it had when the drag began.
glm::vec2 DragTool(PlaySession& game, glm::vec2 by, float step) {
    eng::World& world = *game.world;
    const ToolController& tools = *ToolController::instance();
    const ToolInfo& info = tools.Tools.at(static_cast<std::size_t>(tools.CurrentTool));
    const ToolVisuals* visuals = info.ToolGO->Find<ToolVisuals>();
    const eng::Transform& model = visuals && visuals->toolVisuals ? *visuals->toolVisuals : *info.ToolTR;
    const eng::Camera& camera = *eng::Camera::main(world);
    // Low on the screen, clear of what the hand could take hold of (it would then hold that).
    glm::vec2 pointer(PlaySession::kWidth / 2, 160);
    world.input().QueuePointer(eng::Input::PointerEvent::Down, pointer);
    game.Frames(1);
    const float height = model.position().y;
    auto shown = [&] {
        const glm::vec3 m = model.position();
        return glm::vec2(camera.ProjectToScreen({m.x, height, m.z}));
    };
    const glm::vec2 before = shown();
    const int steps = static_cast<int>(glm::length(by) / step);
    for (int i = 0; i < steps; ++i) {
        pointer += by / static_cast<float>(steps);
        world.input().QueuePointer(eng::Input::PointerEvent::Move, pointer);
        game.Frames(1);
    }
    game.Frames(2);
    const glm::vec2 after = shown();
    world.input().QueuePointer(eng::Input::PointerEvent::Up, pointer);
    game.Frames(1);
    return after - before;
}

// Starts every subtask of the level's plot in turn, picks its tool and hands it to `check`.
template <typename Check>
void ForEverySubtask(int level, Check check) {
    PlaySession game(level);
    game.Frames(60);
    LevelManager& levels = *LevelManager::instance();
    BuildingPlot& plot = *levels.currentBuildingPlot;
    const auto subtasks = plot.GetAllSubtasks();
    for (std::size_t i = 0; i < subtasks.size(); ++i) {
        levels.StartSubtask();
        game.Frames(60);  // the camera blends in
        const SubtaskIdentifierPtr& current = plot.currentSubtask;
        const auto tool = static_cast<ToolType>(static_cast<int>(current->MinigameTaskType));
        Messenger<ToolType>::Broadcast("OnToolChanged", tool);
        game.Frames(60);  // the crane slides in
        const std::string what = plot.object().name() + " " + current->ToString();
        check(game, what);
        levels.OnDoneButtonClicked();
        game.Frames(90);
    }
}

class ToolGainTest : public ::testing::TestWithParam<int> {};

TEST_P(ToolGainTest, EveryToolMovesOneToOneWithTheFingerAndStaysInView) {
    ForEverySubtask(GetParam(), [](PlaySession& game, const std::string& what) {
        SCOPED_TRACE(what);
        const ToolController& tools = *ToolController::instance();
        for (const glm::vec2 by :
             {glm::vec2(60, 0), glm::vec2(-60, 0), glm::vec2(0, 60), glm::vec2(0, -60)}) {
            const glm::vec2 shown = DragTool(game, by, 6.0f);
            const float along = glm::dot(shown, glm::normalize(by)) / glm::length(by);
            EXPECT_NEAR(along, 1.0f, 0.15f) << "drag (" << by.x << ", " << by.y << ")";
        }
        // The box's corners on the ground are on the screen.
        const eng::Camera& camera = *eng::Camera::main(*game.world);
        const glm::vec3 c = tools.ToolStartPosition;
        for (const float x : {tools.POS_MIN_X, tools.POS_MAX_X})
            for (const float z : {tools.POS_MIN_Z, tools.POS_MAX_Z}) {
                const glm::vec3 p = camera.ProjectToScreen({x, 0.0f, z});
                EXPECT_TRUE(p.x >= 0 && p.x <= PlaySession::kWidth && p.y >= 0 && p.y <= PlaySession::kHeight)
                    << "box corner (" << x - c.x << ", " << z - c.z << ") shows at (" << p.x << ", " << p.y
                    << ")";
            }
    });
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ToolGainTest, ::testing::Range(0, 10));

// The same finger path, at 60 frames a second and at 30 (each frame of the slow run carries two
// frames' worth of the fast run's finger motion), moves the blower equally far.
TEST(ToolFrameRateTest, TheSameDragMovesAToolEquallyFarAtThirtyAndSixtyFramesASecond) {
    glm::vec3 moved[2];
    const float frameTimes[2] = {1.0f / 60.0f, 1.0f / 30.0f};
    for (int run = 0; run < 2; ++run) {
        PlaySession game(0, frameTimes[run]);
        game.Frames(30);
        LevelManager::instance()->StartSubtask();
        game.Frames(30);
        Messenger<ToolType>::Broadcast("OnToolChanged", ToolType::LeafBlower);
        game.Frames(30);
        const eng::Transform& blower = *ToolController::instance()->currentToolTransform;
        const glm::vec3 start = blower.position();
        glm::vec2 pointer(270, 480);
        game.world->input().QueuePointer(eng::Input::PointerEvent::Down, pointer);
        game.Frames(1);
        // 120 pixels right and 90 up in all, as 6 and 4.5 pixels a frame at 60 frames a second.
        const int frames = run == 0 ? 20 : 10;
        for (int i = 0; i < frames; ++i) {
            pointer += glm::vec2(120, 90) / static_cast<float>(frames);
            game.world->input().QueuePointer(eng::Input::PointerEvent::Move, pointer);
            game.Frames(1);
        }
        game.world->input().QueuePointer(eng::Input::PointerEvent::Up, pointer);
        game.Frames(1);
        moved[run] = blower.position() - start;
    }
    EXPECT_GT(glm::length(moved[0]), 1.0f) << "the drag moves the blower";
    EXPECT_NEAR(glm::length(moved[1] - moved[0]), 0.0f, 0.01f)
        << "60 fps: (" << moved[0].x << ", " << moved[0].z << "), 30 fps: (" << moved[1].x << ", "
        << moved[1].z << ")";
}

}  // namespace
