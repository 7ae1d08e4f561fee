// Every minigame played as a person plays it: the built-in player taps through the screens and
// plays each subtask from what the screen shows (the piece, the pool, the car and the pad, a
// drunk, a zone, read off the camera), dragging at a finger's natural speed and knowing nothing
// of the tools' gains. Each subtask is won within a minute of game time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/autoplay_player.h"
#include "app/window_loop.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/ui_input.h"
#include "game/core/messenger.h"
#include "game/flow/building_plot.h"
#include "game/flow/level_manager.h"
#include "game/minigames/cleaning/garbage_removal_subtask.h"
#include "game/minigames/cleaning/trash_item.h"
#include "game/tools/tool_controller.h"
#include "game/ui/gui_level_end_panel.h"
#include "play_session.h"
#include "support/log_capture.h"

namespace {

using testing_support::PlaySession;

constexpr double kMostGameSeconds = 60.0;
// A natural drag moves 4 to 8 pixels a frame on this screen; a finger put down again may land
// anywhere.
constexpr float kFastestFinger = 8.0f;

// What the remaining garbage of a subtask looks like, for a failure's message.
std::string Leftovers(const SubtaskIdentifier& subtask) {
    std::ostringstream text;
    if (!subtask.TargetTransform) return "";
    const auto* garbage = subtask.TargetTransform->object().Find<GarbageRemovalSubtask>();
    if (garbage == nullptr) return "";
    const glm::vec3 centre = garbage->ToolCenterPositionTransform->position();
    for (const auto& piece : garbage->trashItems) {
        if (!piece) continue;
        const glm::vec3 p = piece->position() - centre;
        text << " " << piece->object().name() << " at (" << p.x << ", " << p.y << ", " << p.z << ")";
    }
    return text.str();
}

// The built-in player for `levels` levels, tapping only what a person could tap and reading the
// stars off the win panel.
AutoplayPlayer PlayerTappingWhatAPersonCould(eng::World& world, std::ostream& lines, int levels = 1) {
    return AutoplayPlayer(
        levels, [&world](const std::string& name) { return eng::TappablePointOf(world, name); },
        [] {
            const GUILevelEndPanel* panel = GUILevelEndPanel::Existing();
            return panel != nullptr ? panel->CollectedStars() : 0;
        },
        lines);
}

class PersonPlayTest : public ::testing::TestWithParam<int> {};

TEST_P(PersonPlayTest, EverySubtaskIsWonWithinAMinuteWithNaturalDrags) {
    PlaySession game(GetParam());
    eng::World& world = *game.world;
    std::ostringstream lines;
    AutoplayPlayer player = PlayerTappingWhatAPersonCould(world, lines);

    std::map<const SubtaskIdentifier*, double> started;
    std::set<const SubtaskIdentifier*> timed;
    std::string times;  // each subtask's game seconds, for the log
    const SubtaskIdentifier* current = nullptr;
    bool held = false;
    glm::vec2 last(0.0f);
    float fastest = 0.0f;
    int frame = 1;
    for (; frame < 60 * 60 * 8 && player.BeforeFrame(world, frame); ++frame) {
        world.Frame(eng::World::kHeadlessFrameTime);
        const eng::Input& input = world.input();
        if (input.PointerHeld() && held && !input.PointerPressed())
            fastest = std::max(fastest, glm::length(input.pointerPosition() - last));
        held = input.PointerHeld();
        last = input.pointerPosition();

        const LevelManager* levels = LevelManager::Existing();
        if (levels == nullptr || !levels->currentBuildingPlot) continue;
        const SubtaskIdentifierPtr& now = levels->currentBuildingPlot->currentSubtask;
        if (current != nullptr && current->isDone && !timed.count(current)) {
            timed.insert(current);
            char line[96];
            std::snprintf(line, sizeof line, " %s %.2f s", eng::EnumName(current->MinigameTaskType).c_str(),
                          world.clock().gameTime() - started[current]);
            times += line;
        }
        if (now && now.get() != current && !now->isDone) {
            current = now.get();
            started[current] = world.clock().gameTime();
        }
        if (current != nullptr && !current->isDone &&
            world.clock().gameTime() - started[current] > kMostGameSeconds) {
            ADD_FAILURE() << current->ToString() << " not won in " << kMostGameSeconds
                          << " game seconds; progress " << current->progress << Leftovers(*current);
            return;
        }
    }
    EXPECT_EQ(player.levelsWon(), 1) << lines.str();
    EXPECT_FALSE(player.stuck()) << (current ? current->ToString() + Leftovers(*current) : "");
    EXPECT_LE(fastest, kFastestFinger) << "the finger moved faster than a person's";
    std::printf("%s  subtasks:%s\n", lines.str().c_str(), times.c_str());
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, PersonPlayTest, ::testing::Range(0, 10));

// The browser's frames are long and uneven (software GL takes 50 to 100 ms a frame, now and
// then more): the same player wins the levels a fresh save starts with at such frame rates as it
// does at a steady 60 a second, its finger as fast in time (not per frame) as a person's.
struct FrameRate {
    const char* name;
    std::vector<float> deltas;  // each frame's seconds, repeated in turn
};
void PrintTo(const FrameRate& rate, std::ostream* out) { *out << rate.name; }

class LowFrameRatePlayTest : public ::testing::TestWithParam<std::tuple<int, FrameRate>> {};

TEST_P(LowFrameRatePlayTest, TheLevelIsWon) {
    const auto& [level, rate] = GetParam();
    testing_support::LogCapture log;
    PlaySession game(level);
    eng::World& world = *game.world;
    std::ostringstream lines;
    AutoplayPlayer player = PlayerTappingWhatAPersonCould(world, lines);
    const SubtaskIdentifier* current = nullptr;
    for (int frame = 1; frame < 60 * 60 * 4 && player.BeforeFrame(world, frame); ++frame) {
        world.Frame(rate.deltas[static_cast<std::size_t>(frame) % rate.deltas.size()]);
        const LevelManager* levels = LevelManager::Existing();
        if (levels != nullptr && levels->currentBuildingPlot && levels->currentBuildingPlot->currentSubtask)
            current = levels->currentBuildingPlot->currentSubtask.get();
    }
    std::string errors;
    for (const auto& line : log.lines)
        if (line.level != eng::LogLevel::Message) errors += "\n  " + line.text;
    EXPECT_EQ(player.levelsWon(), 1) << lines.str() << errors
                                     << (current ? "\n  " + current->ToString() + Leftovers(*current) : "");
    EXPECT_FALSE(player.stuck());
    std::printf("%s", lines.str().c_str());
}

INSTANTIATE_TEST_SUITE_P(
    BrowserLike, LowFrameRatePlayTest,
    ::testing::Combine(::testing::Values(0, 1),
                       ::testing::Values(FrameRate{"TenASecond", {0.1f}}, FrameRate{"ElevenASecond", {0.09f}},
                                         FrameRate{"Uneven", {0.016f, 0.09f, 0.05f, 0.1f, 0.033f}})),
    [](const ::testing::TestParamInfo<std::tuple<int, FrameRate>>& info) {
        return "Level" + std::to_string(std::get<0>(info.param)) + std::get<1>(info.param).name;
    });

// The browser's run as a loaded machine draws it: the first two levels in one session, each
// frame between 40 and 160 ms long (the window loop cuts a frame at 100 ms), in a random order a
// seed fixes. Such runs caught a crane chasing its own car's swing, and a woken drunk standing
// over the next sleeper taken hold of in its place.
class RandomFrameLengthsPlayTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomFrameLengthsPlayTest, TheFirstTwoLevelsAreWonInOneRun) {
    PlaySession game(0);
    eng::World& world = *game.world;
    std::ostringstream lines;
    AutoplayPlayer player = PlayerTappingWhatAPersonCould(world, lines, 2);
    std::mt19937 random(GetParam());
    std::uniform_real_distribution<float> frameLength(0.04f, 0.16f);
    std::string last;
    for (int frame = 1; frame < 60 * 60 * 4 && player.BeforeFrame(world, frame); ++frame) {
        world.Frame(std::min(frameLength(random), WindowLoop::kMaxFrameDelta));
        const LevelManager* levels = LevelManager::Existing();
        if (levels != nullptr && levels->currentBuildingPlot && levels->currentBuildingPlot->currentSubtask) {
            const SubtaskIdentifier& subtask = *levels->currentBuildingPlot->currentSubtask;
            last = subtask.ToString() + ", progress " + std::to_string(subtask.progress);
        }
    }
    EXPECT_EQ(player.levelsWon(), 2) << lines.str() << "last: " << last;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomFrameLengthsPlayTest, ::testing::Range(1u, 25u));

// A piece blown past where the blower's air reaches from the edge of the tool's box can never be
// blown again: it vanishes as one blown out of the picture does. One still within reach stays.
TEST(BlowerReachTest, APieceBeyondTheAirsReachFromTheToolsBoxVanishesAndOneWithinItStays) {
    PlaySession game(0);
    game.Frames(60);
    LevelManager& levels = *LevelManager::instance();
    levels.StartSubtask();
    game.Frames(60);
    const SubtaskIdentifierPtr& subtask = levels.currentBuildingPlot->currentSubtask;
    ASSERT_EQ(subtask->MinigameTaskType, MinigameTaskType::GarbageRemoval);
    Messenger<ToolType>::Broadcast("OnToolChanged", ToolType::LeafBlower);
    game.Frames(30);
    const ToolController& tools = *ToolController::instance();
    auto* garbage = subtask->TargetTransform->object().Find<GarbageRemovalSubtask>();
    ASSERT_NE(garbage, nullptr);
    ASSERT_GE(garbage->trashItems.size(), 2u);
    // Two pieces moved straight to the far side, past the box's edge: one by less than the air's
    // 1.4 m, one by more; both still in the picture and nearer their starts than the vanishing
    // distance (the two that lie farthest that way to begin with).
    std::vector<eng::Ref<eng::Transform>> pieces(garbage->trashItems.begin(), garbage->trashItems.end());
    std::sort(pieces.begin(), pieces.end(),
              [](const auto& a, const auto& b) { return a->position().z > b->position().z; });
    const eng::Ref<eng::Transform> beyond = pieces[0];
    const eng::Ref<eng::Transform> within = pieces[1];
    for (const auto& [piece, past] : {std::pair{within, 1.1f}, std::pair{beyond, 1.7f}}) {
        const glm::vec3 at(piece->position().x, piece->position().y, tools.POS_MAX_Z + past);
        ASSERT_LT(glm::distance(at, piece->object().Find<TrashItem>()->startPosition), 3.4f);
        piece->object().Find<eng::RigidBody>()->SetPosition(at);
    }
    game.Frames(10);
    EXPECT_FALSE(within->object().Find<TrashItem>()->isAnimating);
    EXPECT_TRUE(beyond->object().Find<TrashItem>()->isAnimating);
}

}  // namespace
