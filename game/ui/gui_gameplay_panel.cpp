#include "game/ui/gui_gameplay_panel.h"

#include "engine/scene/world.h"
#include "engine/tween/tween_manager.h"
#include "game/core/gui_configuration.h"
#include "game/core/messenger.h"
#include "game/core/transform_ex.h"
#include "game/flow/level_manager.h"
#include "game/ui/while_alive.h"

namespace {

// How long after the plot view begins the tap-to-start prompt appears (real time).
constexpr float kTapToStartDelay = 0.25f;

}  // namespace

void GUIGameplayPanel::OnEnabled() {
    Messenger<>::AddListener("OnPlotViewTransitionStart",
                             {this, &GUIGameplayPanel::OnPlotViewTransitionStart});
    Messenger<>::AddListener("OnPlotViewTransitionDone", {this, &GUIGameplayPanel::OnPlotViewTransitionDone});
    Messenger<SubtaskIdentifierPtr>::AddListener("OnMinigameTaskStart",
                                                 {this, &GUIGameplayPanel::OnMinigameTaskStart});
    Messenger<SubtaskIdentifierPtr>::AddListener("OnMinigameTaskDone",
                                                 {this, &GUIGameplayPanel::OnMinigameTaskDone});
    Messenger<bool>::AddListener("OnShowDoneBtn", {this, &GUIGameplayPanel::ShowDoneButton});
}

void GUIGameplayPanel::OnDisabled() {
    Messenger<>::RemoveListener("OnPlotViewTransitionStart",
                                {this, &GUIGameplayPanel::OnPlotViewTransitionStart});
    Messenger<>::RemoveListener("OnPlotViewTransitionDone",
                                {this, &GUIGameplayPanel::OnPlotViewTransitionDone});
    Messenger<SubtaskIdentifierPtr>::RemoveListener("OnMinigameTaskStart",
                                                    {this, &GUIGameplayPanel::OnMinigameTaskStart});
    Messenger<SubtaskIdentifierPtr>::RemoveListener("OnMinigameTaskDone",
                                                    {this, &GUIGameplayPanel::OnMinigameTaskDone});
    Messenger<bool>::RemoveListener("OnShowDoneBtn", {this, &GUIGameplayPanel::ShowDoneButton});
}

void GUIGameplayPanel::OnPlotViewTransitionStart() {
    OnPrepareGameplay();
    ProgressCGAnim->ClosePanel();
}

void GUIGameplayPanel::OnPrepareGameplay() {
    PlotViewCGAnim->ClosePanelImmediate();
    ToolsCGAnim->ClosePanelImmediate();
    TransformEx::QF_DestroyAllChildren(PlotViewButtonPanel->transform());
    eng::Tweens(world()).DelayedCall(kTapToStartDelay, WhileAlive(*this, [](GUIGameplayPanel& panel) {
                                         panel.tapToStartPanelGO->SetActive(true);
                                     }));
}

void GUIGameplayPanel::OnPlotViewTransitionDone() { PlotViewCGAnim->OpenPanel(false); }

void GUIGameplayPanel::OnTapToStartClick() {
    tapToStartPanelGO->SetActive(false);
    LevelManager::instance()->StartSubtask();
}

void GUIGameplayPanel::OnMinigameTaskStart(SubtaskIdentifierPtr /*si*/) {
    PlotViewCGAnim->ClosePanel();
    ProgressCGAnim->OpenPanel(false);
    ToolsCGAnim->OpenPanel(false);
}

void GUIGameplayPanel::ShowDoneButton(bool show) { doneBtn->SetActive(show); }

void GUIGameplayPanel::OnDoneButtonClick() {
    doneBtn->SetActive(false);
    LevelManager::instance()->OnDoneButtonClicked();
}

void GUIGameplayPanel::OnMinigameTaskDone(SubtaskIdentifierPtr /*si*/) {
    // Runs even when the next subtask has begun meanwhile.
    eng::Tweens(world()).DelayedCall(
        GUIConfiguration::instance()->subtaskDoneDelay * 0.5f,
        WhileAlive(*this, [](GUIGameplayPanel& panel) { panel.ProgressCGAnim->ClosePanel(); }));
    ToolsCGAnim->ClosePanel();
}
