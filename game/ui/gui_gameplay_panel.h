#pragma once
// The play screen: the plot view with its tap-to-start prompt and its button area between
// subtasks, the tool bar and the progress bar while a subtask runs, and the done button near the
// end of one. It follows the level through the bus (plot-view transitions, subtask start and
// done, the done button's offer) and calls the level manager on the player's taps.
#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "game/core/singleton_behaviour.h"
#include "game/core/subscription.h"
#include "game/flow/subtask_identifier.h"
#include "game/ui/gui_canvas_group_animator.h"

class GUIGameplayPanel : public SingletonBehaviour<GUIGameplayPanel> {
public:
    eng::Ref<GUICanvasGroupAnimator> PlotViewCGAnim;
    eng::Ref<eng::UiRect> PlotViewButtonPanel;  // its children go when the plot view is prepared
    eng::Ref<GUICanvasGroupAnimator> ToolsCGAnim;
    eng::Ref<eng::UiRect> ToolsPanel;
    eng::Ref<GUICanvasGroupAnimator> ProgressCGAnim;
    eng::Ref<eng::UiRect> ProgressPanel;
    eng::Ref<eng::SceneObject> tapToStartPanelGO;
    eng::Ref<eng::SceneObject> doneBtn;

    void OnEnabled() override;
    void OnAfterFrame() override;  // after the tweens: the frame the screen turns interactable

    void OnPlotViewTransitionStart();
    void OnPlotViewTransitionDone();
    void OnPrepareGameplay();
    void OnMinigameTaskStart(SubtaskIdentifierPtr si);
    void OnMinigameTaskDone(SubtaskIdentifierPtr si);
    void ShowDoneButton(bool show);

    // Button operations.
    void OnTapToStartClick();
    void OnDoneButtonClick();

private:
    Subscription subscription_{*this};  // its bus listeners, while enabled
    void ShowTapToStart();

    bool tapToStartDue_ = false;  // its delay is over, but the screen does not take taps yet
};
