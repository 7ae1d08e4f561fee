/*
 * Carries a panel between hidden and shown. ShowPanel and HidePanel record the intent in standing_
 * at once, fire the Pre events and start a fade; the fade's ending step then sets isPanelVisible
 * and fires the Post events. So the two flags differ while a fade runs. OnCreate must have found
 * the view first, since the showing and fading steps give up without it.
 */
#include "game/ui/gui_panel.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_manager.h"
#include "game/core/gui_configuration.h"
#include "game/core/while_alive.h"
#include "game/ui/gui_manager.h"
#include "game/ui/gui_system.h"

namespace {

constexpr float kInteractableOffTime = 3.0f;

}  // namespace

void GUIPanel::OnCreate() {
    if (eng::CanvasGroup* group = object().FindInTree<eng::CanvasGroup>(true)) {
        viewCG = eng::Ref<eng::CanvasGroup>(group);
        viewGO = eng::Ref<eng::SceneObject>(group->object());
    } else {
        eng::Log::Warning("GUI_Panel: CanvasGroup not found");
        return;
    }
    // The authored starting state is applied directly, without a fade or events.
    viewGO->Switch(isPanelVisible);
    standing_ = isPanelVisible;
    viewCG->alpha = isPanelVisible ? 1.0f : 0.0f;
    if (switchInteractable) viewCG->interactable = isPanelVisible;
}

void GUIPanel::OnFirstFrame() { GUISystem::instance->ReportNewPanel(*this); }

void GUIPanel::ShowPanel() {
    if (!viewCG) return;
    // Set before the early return, so a panel whose view is already fully shown counts as standing
    // too.
    standing_ = true;
    if (viewGO->isActive() && viewCG->alpha == 1.0f) return;
    const auto gui = GUIConfiguration::instance();
    // Interactable after the screen time, for pop-ups too.
    eng::Tweens(world()).CallAfter(gui->showScreenTime, WhileAlive(*this, [](GUIPanel& panel) {
                                       if (panel.switchInteractable && panel.viewCG)
                                           panel.viewCG->interactable = true;
                                   }));
    PreShowEvent.Fire();
    viewGO->Switch(true);
    FadeIn();
}

void GUIPanel::HidePanel() {
    if (!viewCG) return;
    standing_ = false;
    // Both conditions are needed: after ChangeVisibilty(false) the view has alpha 0 but is still
    // active, and hiding must go on to deactivate it.
    if (!viewGO->isActive() && viewCG->alpha == 0.0f) return;
    if (switchInteractable) viewCG->interactable = false;
    PreHideEvent.Fire();
    if (guiPanelAnimType == GUIPanelAnimType::Pop) {
        PopOut();
    } else {
        FadeOut();
    }
}

void GUIPanel::FadeIn() {
    if (!viewCG) return;
    const auto gui = GUIConfiguration::instance();
    FadeTo(1.0f, panelType == PanelType::Popup ? gui->showPopupTime : gui->showScreenTime,
           &GUIPanel::PanelVisible);
}

void GUIPanel::FadeOut() {
    if (!viewCG) return;
    const auto gui = GUIConfiguration::instance();
    FadeTo(0.0f, panelType == PanelType::Popup ? gui->hidePopusTime : gui->hideScreenTime,
           &GUIPanel::HideFinished);
}

// Without a tween the ending step runs inside this call, so PostHideEvent has fired by the time
// HidePanel returns.
void GUIPanel::PopOut() {
    if (!viewCG) return;
    viewCG->alpha = 0.0f;
    HideFinished();
}

// With enabelAndDisableGO off, the view's object stays active and is hidden by its alpha alone.
void GUIPanel::HideFinished() {
    if (enabelAndDisableGO) {
        DeactivatePanelGO();
    } else {
        PanelInvisible();
    }
}

void GUIPanel::PanelVisible() {
    isPanelVisible = true;
    PostShowEvent.Fire();
}

void GUIPanel::PanelInvisible() {
    isPanelVisible = false;
    PostHideEvent.Fire();
}

void GUIPanel::DeactivatePanelGO() {
    // Switched off before PostHideEvent fires, so its listeners find the view already inactive.
    if (viewGO) viewGO->Switch(false);
    PanelInvisible();
}

// Changes alpha only: isPanelVisible, standing_, the events and the object's active state stay as
// they are. Fading in does not activate a view that is switched off.
void GUIPanel::ChangeVisibilty(bool setVisible) {
    if (!viewCG) return;
    const float duration = GUIConfiguration::instance()->hidePopusTime;
    if (setVisible) {
        FadeTo(1.0f, duration, nullptr);
    } else if (viewGO->isActive()) {
        FadeTo(0.0f, duration, nullptr);
    }
}

void GUIPanel::ChangeInteractable(bool setInteractable) {
    if (viewCG) viewCG->interactable = setInteractable;
}

void GUIPanel::ChangeInteractableOffForTime() {
    ChangeInteractable(false);
    // The call is scheduled by name, so this string has to follow any renaming of
    // ChangeInteractableToOn.
    ScheduleCallInRealTime("ChangeInteractableToOn", kInteractableOffTime);
}

bool GUIPanel::IsPanelActiveAndVIsible() const {
    // Alpha must be exactly 1, so a view halfway through a fade, at 0.5, does not count.
    return viewCG && viewGO->isActive() && viewCG->alpha == 1.0f;
}

void GUIPanel::ButtonOnClick() { GUIManager::instance()->ButtonOnClick(); }

void GUIPanel::FadeTo(float target, float duration, void (GUIPanel::*finished)()) {
    eng::Ref<eng::CanvasGroup> group = viewCG;
    // Bound to the group: a fade stops with the group it fades. A fade already running on the
    // group is left to run; each one's ending step runs when that fade ends.
    eng::Tween& fade =
        eng::Tweens(world())
            .To<float>([group] { return group->alpha; }, [group](float alpha) { group->alpha = alpha; },
                       target, duration, group.get())
            .UseRealTime(true);
    // ChangeVisibilty passes null, as its fades have no ending step.
    if (finished != nullptr)
        fade.OnDone(WhileAlive(*this, [finished](GUIPanel& panel) { (panel.*finished)(); }));
}
