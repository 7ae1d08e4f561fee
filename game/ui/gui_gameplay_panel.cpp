/*
 * Moves the play screen through the cycle of a subtask. A plot-view transition clears the old view
 * and starts the delay of the tap-to-start prompt; the tap starts a subtask through the level
 * manager; the subtask's start swaps the plot view for the tool and progress bars, and its end
 * closes them again. The prompt can be held back, in which case tapToStartDue_ carries the request
 * from frame to frame.
 */
#include "game/ui/gui_gameplay_panel.h"

#include <algorithm>

#include "engine/scene/world.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas_group.h"
#include "game/core/event_names.h"
#include "game/core/gui_configuration.h"
#include "game/core/transform_ex.h"
#include "game/core/while_alive.h"
#include "game/flow/level_manager.h"

namespace {

// How long after the plot view begins the tap-to-start prompt appears (real time).
constexpr float kTapToStartDelay = 0.25f;

}  // namespace

void GUIGameplayPanel::OnEnabled() {
    subscription_.Listen(EventName::OnPlotViewTransitionStart, this,
                         &GUIGameplayPanel::OnPlotViewTransitionStart);
    subscription_.Listen(EventName::OnPlotViewTransitionDone, this,
                         &GUIGameplayPanel::OnPlotViewTransitionDone);
    subscription_.Listen(EventName::OnMinigameTaskStart, this, &GUIGameplayPanel::OnMinigameTaskStart);
    subscription_.Listen(EventName::OnMinigameTaskDone, this, &GUIGameplayPanel::OnMinigameTaskDone);
    subscription_.Listen(EventName::OnShowDoneBtn, this, &GUIGameplayPanel::ShowDoneButton);
}

void GUIGameplayPanel::OnPlotViewTransitionStart() {
    OnPrepareGameplay();
    ProgressCGAnim->ClosePanel();
}

void GUIGameplayPanel::OnPrepareGameplay() {
    PlotViewCGAnim->ClosePanelImmediate();
    ToolsCGAnim->ClosePanelImmediate();
    TransformEx::QF_DestroyAllChildren(PlotViewButtonPanel->transform());
    // Drops a prompt still waiting from an earlier plot view, which would otherwise appear before
    // the new delay is over.
    tapToStartDue_ = false;
    eng::Tweens(world()).CallAfterInPlay(
        kTapToStartDelay, WhileAlive(*this, [](GUIGameplayPanel& panel) { panel.ShowTapToStart(); }));
}

void GUIGameplayPanel::OnAfterFrame() {
    if (tapToStartDue_) ShowTapToStart();
}

// Clears the flag first and sets it again only when the screen takes no taps, so the retries from
// OnAfterFrame end by themselves once the prompt is shown or there is nothing to start.
void GUIGameplayPanel::ShowTapToStart() {
    tapToStartDue_ = false;
    LevelManager* levels = LevelManager::instance();
    if (levels == nullptr || !levels->currentBuildingPlot) return;
    const auto& subtasks = levels->currentBuildingPlot->GetAllSubtasks();
    // none_of is also true for an empty list, so a plot without subtasks gets no prompt, just like
    // a finished one.
    if (std::none_of(subtasks.begin(), subtasks.end(), [](const auto& s) { return !s->isDone; })) return;
    if (!eng::GroupStateOf(*tapToStartPanelGO).interactable) {
        tapToStartDue_ = true;  // a prompt that cannot be tapped is not shown; try again
        return;
    }
    tapToStartPanelGO->Switch(true);
}

void GUIGameplayPanel::OnPlotViewTransitionDone() { PlotViewCGAnim->OpenPanel(false); }

void GUIGameplayPanel::OnTapToStartClick() {
    tapToStartPanelGO->Switch(false);
    LevelManager::instance()->StartSubtask();
}

void GUIGameplayPanel::OnMinigameTaskStart(SubtaskIdentifierPtr /*si*/) {
    PlotViewCGAnim->ClosePanel();
    ProgressCGAnim->OpenPanel(false);
    ToolsCGAnim->OpenPanel(false);
}

void GUIGameplayPanel::ShowDoneButton(bool show) { doneBtn->Switch(show); }

void GUIGameplayPanel::OnDoneButtonClick() {
    doneBtn->Switch(false);
    LevelManager::instance()->OnDoneButtonClicked();
}

void GUIGameplayPanel::OnMinigameTaskDone(SubtaskIdentifierPtr /*si*/) {
    // Runs even when the next subtask has begun meanwhile.
    eng::Tweens(world()).CallAfterInPlay(
        GUIConfiguration::instance()->subtaskDoneDelay * 0.5f,
        WhileAlive(*this, [](GUIGameplayPanel& panel) { panel.ProgressCGAnim->ClosePanel(); }));
    // The tool bar starts to close at once, while the progress bar stays up for the first half of
    // subtaskDoneDelay.
    ToolsCGAnim->ClosePanel();
}
