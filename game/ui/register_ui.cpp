// Registration of the interface's components: the panel system, the game screens, the tutorial
// hint and the debug overlay.
#include "engine/content/registry.h"
#include "game/core/debug_lamps.h"
#include "game/ui/gui_canvas_group_animator.h"
#include "game/ui/gui_debugger.h"
#include "game/ui/gui_event_system_lock.h"
#include "game/ui/gui_gameplay_panel.h"
#include "game/ui/gui_level_and_coins.h"
#include "game/ui/gui_level_end_panel.h"
#include "game/ui/gui_manager.h"
#include "game/ui/gui_menu_panel.h"
#include "game/ui/gui_offline_earning_panel.h"
#include "game/ui/gui_panel.h"
#include "game/ui/gui_progress_bar.h"
#include "game/ui/gui_settings_switch.h"
#include "game/ui/gui_stars_pop.h"
#include "game/ui/gui_system.h"
#include "game/ui/gui_task_button.h"
#include "game/ui/gui_tool.h"
#include "game/ui/gui_tools_panel.h"
#include "game/ui/sound_manager.h"
#include "game/ui/tutorial_helper.h"
#include "game/ui/tutorial_manager.h"

namespace {

// Each entry pairs a string with a class or a member pointer. The two are independent: renaming a
// member in C++ leaves its string as it was, and a lookup by the old string goes on matching. For
// SoundManager only the volumes and the snore interval are listed; its voices and the running
// subtask's kind are private run state.
void RegisterSound(eng::Registry& registry) {
    registry.Component<SoundManager>("SoundManager")
        .Field("toolLoopVolume", &SoundManager::toolLoopVolume)
        .Field("musicVolume", &SoundManager::musicVolume)
        .Field("snoreVolume", &SoundManager::snoreVolume)
        .Field("snoreInterval", &SoundManager::snoreInterval)
        .Field("sizzleVolume", &SoundManager::sizzleVolume);
}

void RegisterPanelSystem(eng::Registry& registry) {
    // OpenPanel, ClosePanel and the popup forms are overloaded, so their plain addresses would be
    // ambiguous here and would need a cast to pick one; OpenLastPanel has a single form.
    // panelHistory is not listed, as it fills while the game runs.
    registry.Component<GUISystem>("GUISystem")
        .Field("allGuiPanels", &GUISystem::allGuiPanels)
        .Field("currentPanel", &GUISystem::currentPanel)
        .Method("OpenLastPanel", &GUISystem::OpenLastPanel);
    // nameID is what GUISystem's operations match, and several panels may bear the same one. The
    // strings repeat the members' spelling exactly, enabelAndDisableGO included, so a change of
    // spelling has to be made on both sides.
    registry.Component<GUIPanel>("GUIPanel")
        .Field("nameID", &GUIPanel::nameID)
        .Field("panelType", &GUIPanel::panelType)
        .Field("guiPanelAnimType", &GUIPanel::guiPanelAnimType)
        .Field("enabelAndDisableGO", &GUIPanel::enabelAndDisableGO)
        .Field("isPanelVisible", &GUIPanel::isPanelVisible)
        .Field("switchInteractable", &GUIPanel::switchInteractable)
        .Field("PreShowEvent", &GUIPanel::PreShowEvent)
        .Field("PostShowEvent", &GUIPanel::PostShowEvent)
        .Field("PreHideEvent", &GUIPanel::PreHideEvent)
        .Field("PostHideEvent", &GUIPanel::PostHideEvent)
        .Method("ShowPanel", &GUIPanel::ShowPanel)
        .Method("HidePanel", &GUIPanel::HidePanel)
        .Method("ChangeInteractableToOn", &GUIPanel::ChangeInteractableToOn)
        .Method("ChangeInteractableOffForTime", &GUIPanel::ChangeInteractableOffForTime)
        .Method("ButtonOnClick", &GUIPanel::ButtonOnClick)
        .Method("FadeIn", &GUIPanel::FadeIn)
        .Method("FadeOut", &GUIPanel::FadeOut)
        .Method("PopOut", &GUIPanel::PopOut)
        .Method("PanelVisible", &GUIPanel::PanelVisible)
        .Method("PanelInvisible", &GUIPanel::PanelInvisible)
        .Method("DeactivatePanelGO", &GUIPanel::DeactivatePanelGO);
    // isPanelVisible, PanelVisible and PanelInvisible are also registered for GUIPanel. Names
    // belong to their component's chain, so they may repeat between components.
    registry.Component<GUICanvasGroupAnimator>("GUICanvasGroupAnimator")
        .Field("viewCG", &GUICanvasGroupAnimator::viewCG)
        .Field("isPanelVisible", &GUICanvasGroupAnimator::isPanelVisible)
        .Method("ClosePanel", &GUICanvasGroupAnimator::ClosePanel)
        .Method("ClosePanelImmediate", &GUICanvasGroupAnimator::ClosePanelImmediate)
        .Method("PanelVisible", &GUICanvasGroupAnimator::PanelVisible)
        .Method("PanelInvisible", &GUICanvasGroupAnimator::PanelInvisible);
    // lockTimer is the one field in these functions that is registered with a range.
    registry.Component<GUIEventSystemLock>("GUIEventSystemLock")
        .Field("lockTimer", &GUIEventSystemLock::lockTimer, eng::FieldRange::NotNegative(3600))
        .Method("LockForTime", &GUIEventSystemLock::LockForTime)
        .Method("Lock", &GUIEventSystemLock::Lock)
        .Method("Unlock", &GUIEventSystemLock::Unlock);
}

void RegisterScreens(eng::Registry& registry) {
    // Methods only, with no field to fill. The settings screen has separate entries for its panel
    // and its popup form. OpenGameOverLoosePanel keeps the member's spelling, although the
    // identifier in PanelNameID is GameoverLose.
    registry.Component<GUIManager>("GUIManager")
        .Method("OpenMenuPanel", &GUIManager::OpenMenuPanel)
        .Method("OpenSettingsPanel", &GUIManager::OpenSettingsPanel)
        .Method("CloseSettingsPanel", &GUIManager::CloseSettingsPanel)
        .Method("CloseSettingsPopup", &GUIManager::CloseSettingsPopup)
        .Method("OpenSettingsPopup", &GUIManager::OpenSettingsPopup)
        .Method("OpenPausePanel", &GUIManager::OpenPausePanel)
        .Method("ClosePausePanel", &GUIManager::ClosePausePanel)
        .Method("OpenGameplayPanel", &GUIManager::OpenGameplayPanel)
        .Method("OpenGameOverWinPanel", &GUIManager::OpenGameOverWinPanel)
        .Method("CloseGameOverWinPanel", &GUIManager::CloseGameOverWinPanel)
        .Method("OpenGameOverLoosePanel", &GUIManager::OpenGameOverLoosePanel)
        .Method("ButtonOnClick", &GUIManager::ButtonOnClick)
        .Method("OnGUIChangeVisibility", &GUIManager::OnGUIChangeVisibility);
    registry.Component<GUIGameplayPanel>("GUIGameplayPanel")
        .Field("PlotViewCGAnim", &GUIGameplayPanel::PlotViewCGAnim)
        .Field("PlotViewButtonPanel", &GUIGameplayPanel::PlotViewButtonPanel)
        .Field("ToolsCGAnim", &GUIGameplayPanel::ToolsCGAnim)
        .Field("ToolsPanel", &GUIGameplayPanel::ToolsPanel)
        .Field("ProgressCGAnim", &GUIGameplayPanel::ProgressCGAnim)
        .Field("ProgressPanel", &GUIGameplayPanel::ProgressPanel)
        .Field("tapToStartPanelGO", &GUIGameplayPanel::tapToStartPanelGO)
        .Field("doneBtn", &GUIGameplayPanel::doneBtn)
        .Method("OnTapToStartClick", &GUIGameplayPanel::OnTapToStartClick)
        .Method("OnDoneButtonClick", &GUIGameplayPanel::OnDoneButtonClick)
        .Method("OnPrepareGameplay", &GUIGameplayPanel::OnPrepareGameplay);
    // A button missing from allTools is neither shown nor hidden when a subtask starts. The bus
    // handlers need no entry, because OnEnabled binds them by member pointer.
    registry.Component<GUIToolsPanel>("GUIToolsPanel").Field("allTools", &GUIToolsPanel::allTools);
    // toolType decides both what a tap broadcasts and which subtasks bring the button up. Left
    // unset, it is PoolSponge.
    registry.Component<GUITool>("GUITool")
        .Field("selectedGO", &GUITool::selectedGO)
        .Field("toolType", &GUITool::toolType)
        .Method("OnToolClick", &GUITool::OnToolClick);
    // One class serves all three switches: setting picks the field of the record, Sound unless
    // set. A slideTime of 0 or less makes the knob jump instead of slide.
    registry.Component<GUISettingsSwitch>("GUISettingsSwitch")
        .Field("setting", &GUISettingsSwitch::setting)
        .Field("knob", &GUISettingsSwitch::knob)
        .Field("track", &GUISettingsSwitch::track)
        .Field("knobOnX", &GUISettingsSwitch::knobOnX)
        .Field("knobOffX", &GUISettingsSwitch::knobOffX)
        .Field("slideTime", &GUISettingsSwitch::slideTime)
        .Field("onColor", &GUISettingsSwitch::onColor)
        .Field("offColor", &GUISettingsSwitch::offColor)
        .Method("Toggle", &GUISettingsSwitch::Toggle);
    registry.Component<GUIProgressBar>("GUIProgressBar").Field("fillImage", &GUIProgressBar::fillImage);
    // There are fields for the second and third star only, none for a first.
    registry.Component<GUILevelEndPanel>("GUILevelEndPanel")
        .Field("secoundStar", &GUILevelEndPanel::secoundStar)
        .Field("thirdStar", &GUILevelEndPanel::thirdStar)
        .Method("ShowCollectedStars", &GUILevelEndPanel::ShowCollectedStars)
        .Method("OnClaimButton", &GUILevelEndPanel::OnClaimButton)
        .Method("OnResetHitInfo", &GUILevelEndPanel::OnResetHitInfo);
    // stars and sparkles are paired by index, so sparkles[1] flares with stars[1]; a shorter
    // sparkles list leaves the later stars without a flare. confettiTime is a middle value: each
    // piece takes 0.8 to 1.2 times as long, 1.28 to 1.92 s for the default 1.6.
    registry.Component<GUIStarsPop>("GUIStarsPop")
        .Field("stars", &GUIStarsPop::stars)
        .Field("sparkles", &GUIStarsPop::sparkles)
        .Field("confetti", &GUIStarsPop::confetti)
        .Field("firstDelay", &GUIStarsPop::firstDelay)
        .Field("interval", &GUIStarsPop::interval)
        .Field("popTime", &GUIStarsPop::popTime)
        .Field("confettiTime", &GUIStarsPop::confettiTime)
        .Method("Play", &GUIStarsPop::Play);
    registry.Component<GUILevelAndCoins>("GUILevelAndCoins")
        .Field("levelText", &GUILevelAndCoins::levelText)
        .Field("coinsText", &GUILevelAndCoins::coinsText);
    // coinsText also exists in GUILevelAndCoins; the two are separate references, and filling one
    // leaves the other alone.
    registry.Component<GUIMenuPanel>("GUIMenuPanel")
        .Field("tapToStartPanel", &GUIMenuPanel::tapToStartPanel)
        .Field("coinsText", &GUIMenuPanel::coinsText)
        .Field("offlineEarningPanel", &GUIMenuPanel::offlineEarningPanel)
        .Method("ShowOfflineEarningPanel", &GUIMenuPanel::ShowOfflineEarningPanel);
    registry.Component<GUIOfflineEarningPanel>("GUIOfflineEarningPanel")
        .Field("guiCGA", &GUIOfflineEarningPanel::guiCGA)
        .Field("earnCoinsText", &GUIOfflineEarningPanel::earnCoinsText)
        .Method("ShowPanel", &GUIOfflineEarningPanel::ShowPanel)
        .Method("OnClaimButton", &GUIOfflineEarningPanel::OnClaimButton);
    // The class is empty, so its name is all there is to register.
    registry.Component<GUITaskButton>("GUITaskButton");
}

void RegisterHintAndOverlay(eng::Registry& registry) {
    registry.Component<TutorialManager>("TutorialManager")
        .Field("tutorialAnimator", &TutorialManager::tutorialAnimator)
        .Field("tutorialText", &TutorialManager::tutorialText)
        .Method("ShowTutorial", &TutorialManager::ShowTutorial)
        .Method("HideTutorial", &TutorialManager::HideTutorial)
        .Method("StartTutorialTimer", &TutorialManager::StartTutorialTimer);
    // A HideTutorial entry of its own, bound to TutorialHelper's member and not to
    // TutorialManager's.
    registry.Component<TutorialHelper>("TutorialHelper")
        .Method("HideTutorial", &TutorialHelper::HideTutorial);
    // ShowDrunksInput is not among these entries; RegisterUiTypes hands it to DebugLamps instead.
    registry.Component<GUIDebugger>("GUIDebugger")
        .Field("druknsInputEnable", &GUIDebugger::druknsInputEnable)
        .Field("CurrentThings", &GUIDebugger::CurrentThings)
        .Field("LogText", &GUIDebugger::LogText)
        .Method("ClearLog", &GUIDebugger::ClearLog);
}

}  // namespace

// The entry point to the groups above, which the unnamed namespace keeps local. It has to run
// before these components are looked up by name, and a new interface component needs an entry in
// one of the groups.
void RegisterUiTypes() {
    eng::Registry& registry = eng::Registry::Instance();
    RegisterSound(registry);
    RegisterPanelSystem(registry);
    RegisterScreens(registry);
    RegisterHintAndOverlay(registry);
    // DebugLamps belongs to game/core. Setting its hook here lets it reach the overlay through a
    // pointer, without naming GUIDebugger itself.
    DebugLamps::ShowDrunksInput = &GUIDebugger::ShowDrunksInput;
}
