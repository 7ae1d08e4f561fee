// The menu opened over a level with the back key pauses the game under it: the bodies, the
// tool and the progress stand still and no finger reaches them, while the menu, its pop-up and
// Settings still fade and take taps; closing the menu resumes play where it stood.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay_player.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_raycast.h"
#include "game/flow/building_plot.h"
#include "game/flow/level_manager.h"
#include "game/tools/tool_controller.h"
#include "game/ui/gui_level_end_panel.h"
#include "game/ui/gui_manager.h"
#include "game/ui/gui_system.h"
#include "play_session.h"

namespace {

using testing_support::PlaySession;

// Where everything that the game moves stands.
struct Snapshot {
    std::vector<glm::vec3> bodies;
    glm::vec3 tool{0.0f};
    float progress = 0.0f;
    double gameTime = 0.0;

    static Snapshot Of(const eng::World& world) {
        Snapshot s;
        world.ForEachInScene<eng::RigidBody>(
            [&s](const eng::RigidBody& body) { s.bodies.push_back(body.position()); });
        const ToolController& tools = *ToolController::instance();
        s.tool = tools.currentToolTransform->position();
        s.progress = LevelManager::instance()->currentBuildingPlot->currentSubtask->progress;
        s.gameTime = world.clock().gameTime();
        return s;
    }
    // The largest distance any body moved between the two.
    float MostMoved(const Snapshot& other) const {
        float most = 0.0f;
        for (std::size_t i = 0; i < bodies.size() && i < other.bodies.size(); ++i)
            most = std::max(most, glm::length(bodies[i] - other.bodies[i]));
        return most;
    }
};

class MenuPauseTest : public ::testing::Test {
protected:
    MenuPauseTest()
        : player(
              1, [this](const std::string& name) { return eng::TappablePointOf(world(), name); },
              [] {
                  const GUILevelEndPanel* panel = GUILevelEndPanel::Existing();
                  return panel != nullptr ? panel->CollectedStars() : 0;
              },
              lines) {}

    eng::World& world() { return *game.world; }
    void Frames(int n) { game.Frames(n); }
    // The built-in player plays the first level's garbage until the blower has pushed some of
    // it away and the finger is still on the screen, the pieces under the air still moving.
    void PlayIntoTheGarbage() {
        for (; frame_ < 60 * 60; ++frame_) {
            ASSERT_TRUE(player.BeforeFrame(world(), frame_)) << lines.str();
            Frames(1);
            const LevelManager* levels = LevelManager::Existing();
            if (levels == nullptr || !levels->currentBuildingPlot) continue;
            const SubtaskIdentifierPtr& now = levels->currentBuildingPlot->currentSubtask;
            if (now && !now->isDone && now->progress > 0.1f && world().input().ScenePointerHeld()) return;
        }
        FAIL() << "the garbage was never half-way pushed: " << lines.str();
    }
    void Tap(const std::string& name) {
        const auto at = eng::TappablePointOf(world(), name);
        ASSERT_TRUE(at.has_value()) << name << " cannot be tapped now";
        world().input().QueuePointer(eng::Input::PointerEvent::Down, *at);
        Frames(1);
        world().input().QueuePointer(eng::Input::PointerEvent::Up, *at);
        Frames(1);
    }
    // Runs frames until `name` takes taps, then taps it.
    void TapWhenReady(const std::string& name) {
        for (int i = 0; i < 120 && !eng::TappablePointOf(world(), name); ++i) Frames(1);
        Tap(name);
    }
    // `wanted` if no button takes a press there, else the nearest such point on a coarse grid.
    glm::vec2 PointOffTheMenusButtons(glm::vec2 wanted) {
        const auto free = [&](glm::vec2 p) { return !eng::RaycastUi(world(), p).button; };
        if (free(wanted)) return wanted;
        const eng::Screen& screen = world().screen();
        glm::vec2 best = wanted;
        float bestDistance = 1e9f;
        for (float y = 20.0f; y < static_cast<float>(screen.height); y += 40.0f) {
            for (float x = 20.0f; x < static_cast<float>(screen.width); x += 40.0f) {
                const float d = glm::distance(glm::vec2(x, y), wanted);
                if (d < bestDistance && free({x, y})) best = {x, y}, bestDistance = d;
            }
        }
        return best;
    }
    float Alpha(const std::string& path) {
        eng::Transform* found = world().FindObject("GUICanvas")->transform().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return found == nullptr ? -1.0f : found->object().Find<eng::CanvasGroup>()->alpha;
    }

    PlaySession game{0};
    std::ostringstream lines;
    AutoplayPlayer player;
    int frame_ = 1;
};

TEST_F(MenuPauseTest, TheMenuOverALevelStopsItAndClosingItResumesWhereItStood) {
    PlayIntoTheGarbage();
    const glm::vec2 finger = world().input().pointerPosition();
    world().input().QueueKeyDown("Escape");  // the finger stays down on the blower
    Frames(1);
    ASSERT_TRUE(GUIManager::instance()->CoversPlay());
    Frames(1);  // the pause holds from the frame after the one that opened the menu
    ASSERT_TRUE(world().gamePaused());
    const Snapshot paused = Snapshot::Of(world());

    // The finger goes on dragging across the screen, lifts and presses down again: none of it
    // reaches the tool, and nothing moves by itself either.
    // The new press lands where the tool was, unless a menu button lies there: a tap on one is
    // the menu's own business (it may close the menu), not the gameplay's.
    glm::vec2 press = finger;
    for (int i = 1; i <= 90; ++i) {
        world().input().QueuePointer(eng::Input::PointerEvent::Move, finger + glm::vec2(4.0f * i, -3.0f * i));
        if (i == 40) world().input().QueuePointer(eng::Input::PointerEvent::Up, finger);
        if (i == 50) {
            press = PointOffTheMenusButtons(finger);
            world().input().QueuePointer(eng::Input::PointerEvent::Down, press);
        }
        if (i == 70) world().input().QueuePointer(eng::Input::PointerEvent::Up, press);
        Frames(1);
        const Snapshot now = Snapshot::Of(world());
        ASSERT_EQ(now.MostMoved(paused), 0.0f) << "a body moved under the menu, frame " << i;
        ASSERT_EQ(now.tool, paused.tool) << "the tool moved under the menu, frame " << i;
        ASSERT_EQ(now.progress, paused.progress) << i;
        ASSERT_EQ(now.gameTime, paused.gameTime) << i;
    }

    // The menu itself fades in fully, and its pop-up and Settings still open, fade and close on
    // real time while the game waits underneath.
    EXPECT_EQ(Alpha("Menu/View"), 1.0f);
    TapWhenReady("OfflineEarningsButton");
    TapWhenReady("OfflineClaimButton");
    for (int i = 0; i < 60; ++i) Frames(1);
    EXPECT_FALSE(world()
                     .FindObject("GUICanvas")
                     ->transform()
                     .Find("Menu/View/OfflineEarning/Popup")
                     ->object()
                     .isActive())
        << "the pop-up fades out under a paused game";
    TapWhenReady("SettingsButton");
    for (int i = 0; i < 60; ++i) Frames(1);
    EXPECT_EQ(Alpha("Settings/View"), 1.0f);
    EXPECT_TRUE(world().gamePaused()) << "Settings in place of the menu keeps the game paused";
    TapWhenReady("SettingsBackButton");
    TapWhenReady("PlayButton");
    const Snapshot stillPaused = Snapshot::Of(world());
    EXPECT_EQ(stillPaused.MostMoved(paused), 0.0f);
    EXPECT_EQ(stillPaused.tool, paused.tool);

    // Closed: play goes on from where it stood (game time, the moving garbage), and a new drag
    // moves the tool again.
    Frames(2);
    EXPECT_FALSE(world().gamePaused());
    const Snapshot resumed = Snapshot::Of(world());
    EXPECT_GT(resumed.gameTime, paused.gameTime);
    EXPECT_LT(resumed.gameTime - paused.gameTime, 0.05) << "game time lost nothing and gained nothing";
    EXPECT_GE(resumed.progress, paused.progress);
    Frames(30);
    EXPECT_GT(Snapshot::Of(world()).MostMoved(resumed), 0.0f) << "physics runs again";

    const glm::vec3 before = Snapshot::Of(world()).tool;
    world().input().QueuePointer(eng::Input::PointerEvent::Down, finger);
    Frames(1);
    for (int i = 1; i <= 20; ++i) {
        world().input().QueuePointer(eng::Input::PointerEvent::Move, finger + glm::vec2(0.0f, 6.0f * i));
        Frames(1);
    }
    EXPECT_GT(glm::length(Snapshot::Of(world()).tool - before), 0.1f) << "the tool follows the finger again";
}

}  // namespace
