/*
 * Translates game states and button presses into panel requests to GUISystem, and derives the
 * pause from the panels that result. A state change arrives over the bus and opens the matching
 * panel; after each frame the panel list is searched for a standing menu or Settings, and the
 * clock is paused or released accordingly. Opening and closing therefore never touch the pause
 * themselves. settingsFromMenu_ links the way Settings was opened to the way its pop-up closes.
 */
#include "game/ui/gui_manager.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "game/core/event_names.h"
#include "game/core/gui_configuration.h"
#include "game/flow/game_manager.h"
#include "game/ui/gui_event_system_lock.h"
#include "game/ui/gui_system.h"

namespace {

// Looks the manager up at each call, so the hook holds no pointer to it and does nothing when none
// exists.
void ApplyGuiVisible() {
    if (GUIManager* manager = GUIManager::Existing()) manager->OnGUIChangeVisibility();
}

}  // namespace

void GUIManager::OnEnabled() {
    subscription_.Listen(EventName::PreGameStateChange, this, &GUIManager::OnGameStatePreChange);
    GUIConfiguration::applyGuiVisible = &ApplyGuiVisible;
}

void GUIManager::OnDisabled() {
    // Releases a pause set by OnAfterFrame, so that it does not outlast this manager.
    world().SetGamePaused(false);
    // Cleared only while it is still this hook; one installed by other code since then is left
    // alone.
    if (GUIConfiguration::applyGuiVisible == &ApplyGuiVisible) GUIConfiguration::applyGuiVisible = nullptr;
}

void GUIManager::OnAfterFrame() { world().SetGamePaused(CoversPlay()); }

bool GUIManager::CoversPlay() const {
    if (!GUISystem::instance) return false;
    for (const eng::Ref<GUIPanel>& panel : GUISystem::instance->allGuiPanels) {
        // IsStanding turns false as soon as hiding begins, so play resumes while the covering
        // screen is still fading out; isPanelVisible would hold the pause until the fade ends.
        if (!panel || !panel->IsStanding()) continue;
        if (panel->nameID == PanelNameID::Menu || panel->nameID == PanelNameID::Settings) return true;
    }
    return false;
}

void GUIManager::OpenMenuPanel() { GUISystem::instance->OpenPanel(PanelNameID::Menu, true, true); }

void GUIManager::OpenSettingsPanel() {
    settingsFromMenu_ = true;
    GUISystem::instance->OpenPanel(PanelNameID::Settings, false, true);
}

void GUIManager::CloseSettingsPanel() {
    GUISystem::instance->ClosePanelSafe(PanelNameID::Settings, false);
    GUISystem::instance->OpenPanel(PanelNameID::Menu, true, true);
}

void GUIManager::OpenSettingsPopup() {
    settingsFromMenu_ = false;
    GUISystem::instance->OpenPanel(PanelNameID::Settings, false, false);
}

void GUIManager::CloseSettingsPopup() {
    const GameManager* game = GameManager::Existing();
    // The menu's own Settings goes back to the menu also when the menu stands over a level.
    if (game == nullptr || game->GameState() == GameState::Menu || settingsFromMenu_) {
        // For example, Settings opened by the gear during play leaves the flag false, and outside
        // the Menu state this branch is skipped; opened from the menu over the same level, the
        // flag is true and the menu comes back.
        CloseSettingsPanel();
        return;
    }
    GUISystem::instance->ClosePanelSafe(PanelNameID::Settings, false);
}

void GUIManager::OpenPausePanel() { GUISystem::instance->OpenPanel(PanelNameID::Pause, false, true); }

void GUIManager::ClosePausePanel() {
    GUISystem::instance->ClosePanelSafe(PanelNameID::Pause, false);
    GUISystem::instance->OpenPanel(PanelNameID::Gameplay, true, true);
}

void GUIManager::OpenGameplayPanel() { GUISystem::instance->OpenPanel(PanelNameID::Gameplay, true, true); }

void GUIManager::OpenGameOverWinPanel() {
    GUISystem::instance->OpenPanel(PanelNameID::GameoverWin, true, true);
}

void GUIManager::CloseGameOverWinPanel() { GUISystem::instance->ClosePanel(PanelNameID::GameoverWin, true); }

void GUIManager::OpenGameOverLoosePanel() {
    GUISystem::instance->OpenPanel(PanelNameID::GameoverLose, true, true);
}

void GUIManager::ButtonOnClick() { GUIEventSystemLock::instance->LockForTime(); }

void GUIManager::OnGUIChangeVisibility() {
    eng::CanvasGroup* group = object().Find<eng::CanvasGroup>();
    // The group is added on first need, so the object does not have to be authored with one.
    if (group == nullptr) group = &object().AddComponent<eng::CanvasGroup>();
    group->alpha = GUIConfiguration::instance()->GuiVisible ? 1.0f : 0.0f;
}

void GUIManager::OnGameStatePreChange(GameState newGameState, GameState /*previousGameState*/) {
    switch (newGameState) {
        case GameState::Settings:
            OpenSettingsPanel();
            break;
        case GameState::PreGameplay:
            // A new level starts a fresh history: nothing of the last one may be returned to by
            // the back key (its win screen would claim this level unplayed), and the history
            // stays one level long.
            GUISystem::instance->panelHistory.clear();
            OpenGameplayPanel();
            break;
        case GameState::PostGameplay:
            OpenGameOverWinPanel();
            break;
        case GameState::Pause:
            OpenPausePanel();
            break;
        case GameState::GameOverLose:
            OpenGameOverLoosePanel();
            break;
        // States not listed open no panel here. Menu is one of them: that screen is opened through
        // OpenMenuPanel.
        default:
            break;
    }
}
