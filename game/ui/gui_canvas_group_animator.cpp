/*
 * Fades a panel in and out through its canvas group's alpha and switches the panel's object with
 * it. One tween handle, fade_, is shared by opening and closing, and each kills the running fade
 * before it starts its own, so two tweens never write the alpha together. OnCreate has to find the
 * group first, as the other methods use it unchecked.
 */
#include "game/ui/gui_canvas_group_animator.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_manager.h"
#include "game/core/gui_configuration.h"
#include "game/core/while_alive.h"

void GUICanvasGroupAnimator::OnCreate() {
    if (!viewCG) viewCG = eng::Ref<eng::CanvasGroup>(object().FindInTree<eng::CanvasGroup>(false));
    if (!viewCG) {
        eng::Log::Warning("GUICanvasGroupAnimator '" + object().name() + "': CanvasGroup not found");
        return;
    }
    viewGO = eng::Ref<eng::SceneObject>(viewCG->object());
}

void GUICanvasGroupAnimator::OpenPanel(bool independentTimer) {
    // Shown already, unless a fade-out has just begun and not yet moved.
    if (viewGO->isActive() && viewCG->alpha == 1.0f && !eng::IsTweenPlaying(fade_)) return;
    viewCG->interactable = true;
    // Zeroed before the object is switched on, so the panel does not flash at its old opacity. A
    // panel reopened in mid-fade therefore starts again from zero.
    viewCG->alpha = 0.0f;
    viewGO->Switch(true);
    eng::KillTween(fade_);
    fadingOut_ = false;
    // Kept for ClosePanel, so the panel fades out on the same clock it opened with.
    realTime_ = independentTimer;
    eng::Ref<eng::CanvasGroup> group = viewCG;
    fade_ = eng::TweenHandle(
        eng::Tweens(world())
            .To<float>([group] { return group->alpha; }, [group](float alpha) { group->alpha = alpha; }, 1.0f,
                       GUIConfiguration::instance()->showPopupTime, group.get())
            .UseRealTime(independentTimer)
            .OnDone(WhileAlive(*this, [](GUICanvasGroupAnimator& area) { area.PanelVisible(); })));
}

void GUICanvasGroupAnimator::ClosePanel() {
    if (!viewGO->isActive() && viewCG->alpha == 0.0f) return;
    // The flag stays set after a fade-out ends, so it counts only together with a tween that is
    // still playing.
    if (fadingOut_ && eng::IsTweenPlaying(fade_)) return;  // closing already, on its own schedule
    // Input is cut at the start of the fade, so buttons cannot be pressed on a vanishing panel.
    viewCG->interactable = false;
    eng::KillTween(fade_);
    fadingOut_ = true;
    eng::Ref<eng::CanvasGroup> group = viewCG;
    fade_ = eng::TweenHandle(
        eng::Tweens(world())
            .To<float>([group] { return group->alpha; }, [group](float alpha) { group->alpha = alpha; }, 0.0f,
                       GUIConfiguration::instance()->hidePopusTime, group.get())
            .UseRealTime(realTime_)
            .OnDone(WhileAlive(*this, [](GUICanvasGroupAnimator& area) { area.PanelInvisible(); })));
}

void GUICanvasGroupAnimator::ClosePanelImmediate() {
    if (!viewGO->isActive() && viewCG->alpha == 0.0f) return;
    // A fade left running would write the alpha again after it is zeroed below.
    eng::KillTween(fade_);
    viewCG->alpha = 0.0f;
    viewCG->interactable = false;
    PanelInvisible();
}

// The common end of both ways of closing: the fade reaches it on completion, the immediate close
// calls it directly.
void GUICanvasGroupAnimator::PanelInvisible() {
    isPanelVisible = false;
    viewGO->Switch(false);
}
