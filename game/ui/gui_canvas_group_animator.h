#pragma once
// Fades one area of a screen (the tool bar, the progress bar, the plot-view buttons, the
// offline-earnings pop-up) in and out through its canvas group. Opening resets alpha to 0,
// activates the area and fades it in; closing fades it out and deactivates it. It always uses
// the pop-up durations of GUIConfiguration and follows the game clock unless asked for an
// independent timer (real time); closing keeps the timer of the last opening, so an area of a
// screen over a paused game closes as it opened. Opening replaces a fade still running, and closing replaces
// a fade-in: the late end of an earlier fade-out never switches off an area opened since. Closing an area
// that is fading out already leaves that fade to end on its own schedule.
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"

class GUICanvasGroupAnimator : public eng::Component {
public:
    // Authored, or the first canvas group found under this component among active objects.
    eng::Ref<eng::CanvasGroup> viewCG;
    bool isPanelVisible = false;

    void OnCreate() override;

    void OpenPanel(bool independentTimer);
    void ClosePanel();
    void ClosePanelImmediate();
    void PanelVisible() { isPanelVisible = true; }
    void PanelInvisible();

private:
    eng::Ref<eng::SceneObject> viewGO;
    eng::TweenHandle fade_;   // the running fade, if any
    bool fadingOut_ = false;  // fade_ is a fade-out
    bool realTime_ = false;   // the last opening asked for an independent timer
};
