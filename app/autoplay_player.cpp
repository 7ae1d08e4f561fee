#include "app/autoplay_player.h"

#include <cstdio>

#include "app/physics_invariants.h"
#include "engine/core/log.h"
#include "engine/platform/number_text.h"
#include "engine/scene/world.h"
#include "game/core/event_names.h"
#include "game/flow/building_plot.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/minigames/cleaning/garbage_removal_subtask.h"
#include "game/minigames/cleaning/pool_cleaning_subtask.h"
#include "game/minigames/removal/car_removal_subtask.h"
#include "game/minigames/removal/drunks_subtask.h"
#include "game/minigames/removal/hot_item_subtask.h"

namespace {

// A person takes a moment between seeing a control and tapping it; so does the player, which
// keeps its runs readable in a trace.
constexpr std::int64_t kReactionFrames = 6;
// Twenty seconds without a single action: the level cannot be finished.
constexpr std::int64_t kStuckFrames = 1200;
// Four seconds of scrubbing without the pool getting any cleaner.
constexpr std::int64_t kPoolStalledFrames = 240;

std::string Progress(float value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

}  // namespace

AutoplayPlayer::AutoplayPlayer(int levels, TapPointFinder findTapPoint, StarsReader readStars,
                               std::ostream& out)
    : levels_(levels), findTapPoint_(std::move(findTapPoint)), readStars_(std::move(readStars)), out_(out) {
    subscription_.Listen(EventName::OnToolChanged, this, &AutoplayPlayer::OnToolChanged);
}

bool AutoplayPlayer::TryTap(eng::World& world, const std::string& objectName, std::int64_t frame) {
    const std::optional<glm::vec2> at = findTapPoint_(objectName);
    if (!at) return false;
    taps_.Tap(world.input(), *at, frame);
    lastAction_ = frame;
    return true;
}

bool AutoplayPlayer::BeforeFrame(eng::World& world, std::int64_t frame) {
    taps_.BeforeFrame(world.input(), frame);
    if (levelsWon_ >= levels_) return false;
    // Long runs are the soak of the physics: a body gone wild stops the run as a failure.
    if (const auto violation = FindPhysicsViolation(world)) {
        stuck_ = true;
        eng::Log::Error("autoplay: physics: " + *violation + " on level " + std::to_string(levelsWon_ + 1));
        return false;
    }
    if (frame - lastAction_ > kStuckFrames) {
        stuck_ = true;
        // Which subtask, and how far it got, is what a failed run on another machine has to tell.
        std::string where;
        const LevelManager* levels = LevelManager::Existing();
        if (levels != nullptr && levels->currentBuildingPlot && levels->currentBuildingPlot->currentSubtask) {
            const SubtaskIdentifier& subtask = *levels->currentBuildingPlot->currentSubtask;
            where = " (" + subtask.ToString() + ", progress " + eng::NumberText(subtask.progress) + ")";
        }
        eng::Log::Error("autoplay: no progress for " + std::to_string(kStuckFrames) + " frames on level " +
                        std::to_string(levelsWon_ + 1) + where);
        return false;
    }
    GameManager* game = GameManager::Existing();
    if (claimed_ && game != nullptr && game->Progress.Level != levelAtClaim_) {
        // The claim took effect (the level is raised and saved; the next level starts in the
        // coming frame): the level is won.
        claimed_ = false;
        ++levelsWon_;
        out_ << "level " << game->Progress.Level << ": " << Summary(world) << '\n';
        out_.flush();
        levelStartTime_ = world.clock().gameTime();
        lastAction_ = frame;
        if (levelsWon_ >= levels_) return false;
    }
    LevelManager* levelManager = LevelManager::Existing();
    if (game == nullptr || levelManager == nullptr || !levelManager->currentBuildingPlot) return true;
    BuildingPlot& plot = *levelManager->currentBuildingPlot;
    if (PlayWithPointer(world, plot, frame)) return true;
    if (taps_.pending() || frame - lastAction_ < kReactionFrames) return true;

    if (game->GameState() == GameState::PostGameplay) {
        if (!claimed_) {
            levelAtClaim_ = game->Progress.Level;
            claimed_ = TryTap(world, "ClaimButton", frame);
        }
        return true;
    }
    if (game->GameState() != GameState::Gameplay) return true;

    const SubtaskIdentifierPtr& current = plot.currentSubtask;
    if (!current || current->isDone) {
        toolPicked_.reset();
        TryTap(world, "TapToStart", frame);
        return true;
    }
    const auto tool = static_cast<ToolType>(current->MinigameTaskType);
    if (toolPicked_ != tool) {
        TryTap(world, "ToolButton_" + eng::EnumName(tool), frame);
        return true;
    }
    // The tool is in hand but the minigame does not take the pointer yet (the crane still sliding
    // in): wait for it, as a person would.
    return true;
}

bool AutoplayPlayer::PlayWithPointer(eng::World& world, BuildingPlot& plot, std::int64_t frame) {
    GameManager* game = GameManager::Existing();
    const SubtaskIdentifierPtr& current = plot.currentSubtask;
    const bool playing = game->GameState() == GameState::Gameplay && current && !current->isDone &&
                         toolPicked_ == static_cast<ToolType>(current->MinigameTaskType) &&
                         current->TargetTransform;
    GarbageRemovalSubtask* garbage = playing && current->MinigameTaskType == MinigameTaskType::GarbageRemoval
                                         ? current->TargetTransform->object().Find<GarbageRemovalSubtask>()
                                         : nullptr;
    PoolCleaningSubtask* pool = playing && current->MinigameTaskType == MinigameTaskType::PoolCleaning
                                    ? current->TargetTransform->object().Find<PoolCleaningSubtask>()
                                    : nullptr;
    HotItemSubtask* hotItems = playing && current->MinigameTaskType == MinigameTaskType::HotItem
                                   ? current->TargetTransform->object().Find<HotItemSubtask>()
                                   : nullptr;
    CarRemovalSubtask* car = playing && current->MinigameTaskType == MinigameTaskType::CarRemoval
                                 ? current->TargetTransform->object().Find<CarRemovalSubtask>()
                                 : nullptr;
    if (car != nullptr && !AutoplayCrane::CanPlay(*car)) car = nullptr;
    DrunksSubtask* drunks = playing && current->MinigameTaskType == MinigameTaskType::Drunks
                                ? current->TargetTransform->object().Find<DrunksSubtask>()
                                : nullptr;
    if (garbage == nullptr && pool == nullptr && hotItems == nullptr && car == nullptr && drunks == nullptr) {
        if (pointerPlayed_) {
            blower_.Release(world);
            sponge_.Release(world);
            hotItems_.Release(world);
            crane_.Release(world);
            drunks_.Release(world);
        }
        pointerPlayed_ = nullptr;
        return false;
    }
    if (pointerPlayed_ != current.get()) {
        pointerPlayed_ = current.get();
        pointerProgress_ = current->progress;
        pointerProgressFrame_ = frame;
        lastAction_ = frame;
        sponge_.Reset();
        crane_.Reset();
    }
    // Each piece gone, each patch scrubbed is progress; the stuck watch counts from the last one.
    if (current->progress != pointerProgress_) {
        pointerProgress_ = current->progress;
        pointerProgressFrame_ = frame;
        lastAction_ = frame;
    }
    if (garbage != nullptr) {
        blower_.BeforeFrame(world, *garbage);
        return true;
    }
    if (hotItems != nullptr) {
        hotItems_.BeforeFrame(world, *hotItems);
        return true;
    }
    if (car != nullptr) {
        if (!taps_.pending()) crane_.BeforeFrame(world, *car);
        return true;
    }
    if (drunks != nullptr) {
        if (!taps_.pending()) drunks_.BeforeFrame(world, *drunks);
        return true;
    }
    // A pool that has stopped getting cleaner after whole sweeps, clean enough for the done
    // button, is called clean through the button, as a person would.
    if (frame - pointerProgressFrame_ > kPoolStalledFrames && sponge_.sweeps() >= 2) {
        if (sponge_.down()) {
            sponge_.Release(world);
            return true;
        }
        if (taps_.pending()) return true;
        if (TryTap(world, "DoneButton", frame)) pointerProgressFrame_ = frame;
        return true;
    }
    if (taps_.pending()) return true;
    sponge_.BeforeFrame(world, *pool);
    return true;
}

std::string AutoplayPlayer::Summary(eng::World& world) {
    BuildingPlot& plot = *LevelManager::instance()->currentBuildingPlot;
    std::string subtasks;
    for (const auto& s : plot.GetAllSubtasks()) {
        if (!subtasks.empty()) subtasks += ", ";
        subtasks += eng::EnumName(s->MinigameTaskType) + " " + Progress(s->progress) + " played";
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", world.clock().gameTime() - levelStartTime_);
    return plot.object().name() + " | " + subtasks + " | " + std::to_string(readStars_()) + " stars | " +
           seconds + " s";
}
