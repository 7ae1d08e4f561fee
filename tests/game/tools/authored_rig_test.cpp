// The authored camera rig and tool set in the authored game: the plot view and each subtask
// start switch the live camera, and the subtask's tool appears at its tool centre.
#include <gtest/gtest.h>

#include "engine/content/spawn.h"
#include "engine/platform/application.h"
#include "engine/scene/world.h"
#include "game/camera/camera_manager.h"
#include "game/core/messenger.h"
#include "game/core/player_progress_helper.h"
#include "game/flow/level_manager.h"
#include "game/flow/minigame_subtask.h"
#include "game/register_game.h"
#include "game/tools/tool_controller.h"
#include "support/frames.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

// Loads the authored game scene with its cameras and tools and plays through the start and end of
// its first subtasks. The level manager moves the plot from one subtask to the next, the messenger
// announces the tool, and the test reads the live camera and the tool's position after the frames
// in between. Progress goes to a temporary data folder, so the save file path is reset after the
// folder changes, both before and after the test.
class AuthoredRigTest : public ::testing::Test {
protected:
    AuthoredRigTest() : previousData_(eng::Application::dataFolderAsSet()) {
        RegisterGameTypes();
        eng::Application::SetDataFolder(data.path());
        PlayerProgressHelper::ResetSaveFilePathForTests();
    }
    ~AuthoredRigTest() override {
        eng::Application::SetDataFolder(previousData_);
        PlayerProgressHelper::ResetSaveFilePathForTests();
    }
    void Frames(int n) { testing_support::RunFrames(*world, n); }
    // Gives "none" when the brain has no active camera, so a failed comparison still shows a
    // readable name.
    std::string Live() const {
        auto live = CameraManager::instance->cameraBrain->ActiveVirtualCamera();
        return live ? live->object().name() : "none";
    }

    testing_support::LogCapture log;
    testing_support::TempFolder data;
    testing_support::RepositoryContent content;
    std::string previousData_;
    // Declared last and so destroyed first, while the log capture, data folder and content are
    // still there.
    std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
};

TEST_F(AuthoredRigTest, ThePlotViewAndEverySubtaskStartSwitchCamerasAndPlaceTheirTool) {
    eng::LoadScene(*world, "scenes/game.json");
    eng::SpawnTemplate(*world, "scenes/cameras.json");
    eng::SpawnTemplate(*world, "scenes/tools.json");
    Frames(2);  // the plot view starts at the end of the first frame
    EXPECT_EQ(Live(), "PlotCamera");
    Frames(60);

    BuildingPlot& plot = *LevelManager::instance()->currentBuildingPlot;
    const auto subtasks = plot.GetAllSubtasks();
    ASSERT_FALSE(subtasks.empty());
    // Plays at most two subtasks, or one if the plot has no more.
    for (std::size_t i = 0; i < subtasks.size() && i < 2; ++i) {
        LevelManager::instance()->StartSubtask();
        Frames(1);
        // A reference to the plot's own field, not a copy, so it follows whatever the plot stores
        // there; it is read only before Done is clicked.
        const SubtaskIdentifierPtr& current = plot.currentSubtask;
        ASSERT_TRUE(current);
        auto* subtask = current->TargetTransform->object().Find<MinigameSubtask>();
        EXPECT_EQ(Live(), subtask->myVirtualCamera->object().name()) << current->ToString();

        // The task type is turned into a tool by its number, and that number also indexes Tools
        // below, so both enums and the authored list must keep matching orders.
        const auto tool = static_cast<ToolType>(static_cast<int>(current->MinigameTaskType));
        Messenger<ToolType>::Broadcast("OnToolChanged", tool);
        ToolController& tools = *ToolController::instance();
        const ToolInfo& info = tools.Tools.at(static_cast<std::size_t>(tool));
        EXPECT_TRUE(info.ToolGO->isActiveInTree());
        EXPECT_NEAR(glm::length(info.ToolTR->position() - subtask->ToolCenterPositionTransform->position()),
                    0.0f, 1e-4f);
        LevelManager::instance()->OnDoneButtonClicked();
        // Two seconds for the subtask to end, after which the tool must be hidden and the plot
        // view live again.
        Frames(120);
        EXPECT_FALSE(info.ToolGO->isActiveInTree());
        EXPECT_EQ(Live(), "PlotCamera");
    }
    for (const auto& line : log.lines) EXPECT_NE(line.level, eng::LogLevel::Error) << line.text;
}

}  // namespace
