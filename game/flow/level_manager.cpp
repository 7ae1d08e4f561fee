/*
 * Carries a level from spawning its plot to the end of its last subtask, driven by two bus events.
 * State changes place the plot (PreGameplay), open its plot view (Gameplay) or ask at once for the
 * next level (Menu). StartSubtask announces the next open subtask, and the plot records it as
 * current. Progress reports or the done button then lead to OnSubtaskDone, which moves the game to
 * PostGameplay once nothing is left to do.
 */
#include "game/flow/level_manager.h"

#include "engine/content/spawn.h"
#include "engine/core/log.h"
#include "engine/graphics/static_batch.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_manager.h"
#include "game/core/event_names.h"
#include "game/core/gameplay_configuration.h"
#include "game/core/gui_configuration.h"
#include "game/core/messenger.h"
#include "game/core/time_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/minigame_subtask.h"
#include "game/services/game_analytics_manager.h"

// How long the previous level's plot stays after the next one was placed.
constexpr float kPreviousPlotLifetime = 0.5f;

void LevelManager::OnEnabled() {
    // Listens to the event sent before the state is stored, so the plot is in place by the time
    // PostGameStateChange goes out. Inside the handler, GameManager still returns the old state.
    subscription_.Listen(EventName::PreGameStateChange, this, &LevelManager::OnGameStateChange);
    subscription_.Listen(EventName::OnGUIProgressChanged, this, &LevelManager::OnProgressChanged);
}

void LevelManager::OnGameStateChange(GameState gameState, GameState /*previousGameState*/) {
    switch (gameState) {
        case GameState::PreGameplay:
            PrepareLevel();
            break;
        case GameState::Gameplay:
            StartLevel();
            break;
        case GameState::Menu:
            OnMenu();
            TimeManager::instance->ResetSlowMo();
            break;
        default:
            break;
    }
}

void LevelManager::OnMenu() { GameManager::instance()->StartLevel(); }

void LevelManager::PrepareLevel() {
    if (currentBuildingPlot) {
        // The spawn below overwrites currentBuildingPlot; the old plot moves to this field so that
        // the delayed call can still find and destroy it.
        previousBuildingPlot = currentBuildingPlot;
        eng::Ref<LevelManager> self(this);
        eng::Tweens(world()).CallAfterInPlay(kPreviousPlotLifetime, [self] {
            if (!self) return;
            if (self->previousBuildingPlot) self->world().Destroy(self->previousBuildingPlot->object());
            self->previousBuildingPlot.Reset();
        });
    }
    // GameManager chooses currentLevel before it announces PreGameplay, so this is already the
    // level to come.
    eng::SceneObject& plot =
        eng::SpawnTemplate(world(), GameManager::instance()->currentLevel->plotPrefab.path);
    currentBuildingPlot = plot.Find<BuildingPlot>();

    eng::Ref<eng::Transform> slot;
    switch (currentBuildingPlot->PlotSize) {
        case PlotSize::Small:
            slot = smallBuildingSlot;
            break;
        case PlotSize::Medium:
            slot = mediumBuildingSlot;
            break;
        case PlotSize::Big:
            slot = bigBuildingSlot;
            break;
        default:
            return;  // an unknown size stays where it was made
    }
    plot.transform().SetPosition(slot->position());
    plot.transform().SetRotation(glm::quat(1, 0, 0, 0));
    // The plot's buildings, fences and props stand still from here on: the renderer merges them
    // into a few meshes the first time it draws the plot.
    if (plot.Find<eng::StaticBatch>() == nullptr) plot.AddComponent<eng::StaticBatch>();
}

void LevelManager::StartLevel() {
    currentBuildingPlot->OnPlotView();
    // Before the state machine raises the count for this level.
    if (auto* analytics = GameAnalyticsManager::instance()) {
        analytics->LevelStartEvent(GameManager::instance()->Progress.globalLevelDoneCount);
    }
    LevelInProgress = true;
}

// The list is in play order, so the first undone entry is the next to play, and returning after it
// starts just one. When all are done, nothing is broadcast.
void LevelManager::StartSubtask() {
    for (const auto& identifier : currentBuildingPlot->GetAllSubtasks()) {
        if (identifier->isDone) continue;
        eng::Log::Message("LevelManager.StartSubtask " + identifier->ToString());
        Messenger<SubtaskIdentifierPtr>::Broadcast(EventName::OnMinigameTaskStart, identifier);
        return;
    }
}

void LevelManager::OnProgressChanged(float progress) {
    if (!currentBuildingPlot || !currentBuildingPlot->currentSubtask) return;
    SubtaskIdentifier& current = *currentBuildingPlot->currentSubtask;
    current.progress = progress;
    const auto gameplay = GameplayConfiguration::instance();
    // doneButtonVisible keeps later reports from showing the button again. With limits of, say,
    // 0.7 for the button and 0.9 for done, a report of 0.8 shows it; a jump straight to 0.95 shows
    // it here, and OnSubtaskDone below hides it again.
    if (progress < 1.0f && progress >= gameplay->minimumProgressToDoneButton && !doneButtonVisible &&
        !current.isDone) {
        doneButtonVisible = true;
        Messenger<bool>::Broadcast(EventName::OnShowDoneBtn, true);
    }
    if (progress >= gameplay->minimumProgressToTaskDone && !current.isDone) OnSubtaskDone();
}

void LevelManager::OnDoneButtonClicked() {
    const SubtaskIdentifierPtr& current = currentBuildingPlot->currentSubtask;
    if (current->isDone) return;
    // The target's subtask hears of the click while isDone is still false. Without a target, or
    // without a MinigameSubtask on it, the subtask is completed all the same.
    if (eng::Transform* target = current->TargetTransform.get()) {
        if (auto* subtask = target->object().Find<MinigameSubtask>()) subtask->OnDoneButtonClicked();
    }
    OnSubtaskDone();
}

void LevelManager::OnSubtaskDone() {
    SubtaskIdentifierPtr current = currentBuildingPlot->currentSubtask;
    // Set before the broadcast, so listeners already see the subtask as done and further progress
    // reports cannot complete it a second time.
    current->isDone = true;
    if (doneButtonVisible) {
        doneButtonVisible = false;
        Messenger<bool>::Broadcast(EventName::OnShowDoneBtn, false);
    }
    Messenger<SubtaskIdentifierPtr>::Broadcast(EventName::OnMinigameTaskDone, current);
    eng::Ref<LevelManager> self(this);
    eng::Tweens(world()).CallAfterInPlay(GUIConfiguration::instance()->subtaskDoneDelay, [self] {
        // If subtasks remain, nothing happens here and the finished one stays current until
        // StartSubtask announces the next.
        if (self->currentBuildingPlot->AllSubtaskDone())
            GameManager::instance()->GameState(GameState::PostGameplay);
    });
}
