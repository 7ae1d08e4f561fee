#pragma once
// One screen or pop-up of the interface. Its visible content lies under a canvas group (the
// "view"), found on the panel's object or below it when the panel is created; activating and
// deactivating the view's object puts the content in and out of the scene, and fades run on
// the group's alpha. Keep the group on a child of the panel's object, so that a hidden panel
// still runs (it registers with the GUISystem on its first frame).
//
// Showing: the view is activated and fades in from its present alpha; the flag
// isPanelVisible turns true when the fade-in ends, and the group becomes interactable a
// showScreenTime later than the show (real time). Hiding: interactable goes off at once, the
// view fades out (or, for Pop, vanishes at once) and is deactivated at the end. Fades run on real
// time, so that a panel over a paused game (the menu, Settings) still fades in and out; durations
// come from GUIConfiguration.
//
// A panel without any canvas group logs "GUI_Panel: CanvasGroup not found" and then ignores
// every request to show, hide or fade it.
#include "engine/content/callback_list.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "game/ui/panel_name_id.h"

class GUIPanel : public eng::Component {
public:
    PanelNameID nameID = PanelNameID::Menu;
    PanelType panelType = PanelType::Screen;
    GUIPanelAnimType guiPanelAnimType = GUIPanelAnimType::Fade;
    bool enabelAndDisableGO = true;
    bool isPanelVisible = false;
    bool switchInteractable = true;
    eng::CallbackList PreShowEvent;
    eng::CallbackList PostShowEvent;
    eng::CallbackList PreHideEvent;
    eng::CallbackList PostHideEvent;

    void OnCreate() override;
    void OnFirstFrame() override;

    void ShowPanel();
    void HidePanel();
    void ChangeVisibilty(bool setVisible);
    void ChangeInteractable(bool setInteractable);
    void ChangeInteractableToOn() { ChangeInteractable(true); }
    // Off now, back on after 3 seconds of real time.
    void ChangeInteractableOffForTime();
    bool IsPanelActiveAndVIsible() const;
    // Shown or fading in: from ShowPanel until the next HidePanel.
    bool IsStanding() const { return standing_; }
    void ButtonOnClick();

    // The steps of showing and hiding.
    void FadeIn();
    void FadeOut();
    void PopOut();
    void PanelVisible();
    void PanelInvisible();
    void DeactivatePanelGO();

    const eng::Ref<eng::CanvasGroup>& view() const { return viewCG; }

private:
    // Fades the view's alpha to `target`; runs `finished` on this panel when the fade ends.
    void FadeTo(float target, float duration, void (GUIPanel::*finished)());
    void HideFinished();

    eng::Ref<eng::CanvasGroup> viewCG;
    eng::Ref<eng::SceneObject> viewGO;
    bool standing_ = false;
};
