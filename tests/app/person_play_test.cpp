// Every minigame played as a person plays it: the built-in player taps through the screens and
// plays each subtask from what the screen shows (the piece, the pool, the car and the pad, a
// drunk, a zone, read off the camera), dragging at a finger's natural speed and knowing nothing
// of the tools' gains. Each subtask is won within a minute of game time.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "app/autoplay_player.h"
#include "engine/ui/ui_input.h"
#include "game/flow/building_plot.h"
#include "game/flow/level_manager.h"
#include "game/minigames/cleaning/garbage_removal_subtask.h"
#include "game/ui/gui_level_end_panel.h"
#include "play_session.h"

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

class PersonPlayTest : public ::testing::TestWithParam<int> {};

TEST_P(PersonPlayTest, EverySubtaskIsWonWithinAMinuteWithNaturalDrags) {
    PlaySession game(GetParam());
    eng::World& world = *game.world;
    std::ostringstream lines;
    AutoplayPlayer player(
        1, [&world](const std::string& name) { return eng::TappablePointOf(world, name); },
        [] {
            const GUILevelEndPanel* panel = GUILevelEndPanel::Existing();
            return panel != nullptr ? panel->CollectedStars() : 0;
        },
        lines);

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
            std::snprintf(line, sizeof line, " %s %.1f s", eng::EnumName(current->MinigameTaskType).c_str(),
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

}  // namespace
