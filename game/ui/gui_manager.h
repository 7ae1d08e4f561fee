#pragma once
// The game's screens over the panel system: which panel each game state opens, the operations
// that buttons bind to, the lock after a button press and the switch that makes the whole
// interface transparent (GUIConfiguration::GuiVisible, applied to the canvas group on this
// object; only alpha changes, so a transparent interface still takes taps).
#include "game/core/game_state.h"
#include "game/core/singleton_behaviour.h"
#include "game/core/subscription.h"

class GUIManager : public SingletonBehaviour<GUIManager> {
public:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override { OnGUIChangeVisibility(); }
    // Pauses the game while a screen that covers play stands over it (see CoversPlay).
    void OnAfterFrame() override;
    // The menu or Settings is shown or fading in. The game stops under them as a paused game
    // does: the menu is where the back key leaves a level, and a finger on either must not
    // steer the tool underneath. The pause rides on the clock rather than the time scale, and
    // every panel fades on real time, so the covering screen and its pop-ups still animate while
    // physics, the minigames, the tools and their tweens and delays stand still; closing the
    // screen resumes them exactly where they stood.
    bool CoversPlay() const;

    void OpenMenuPanel();
    void OpenSettingsPanel();
    void CloseSettingsPanel();
    // The Settings pop-up's own close: back to the menu when it was opened there, else (opened
    // over play from the gear button) it only closes, and play goes on underneath.
    void CloseSettingsPopup();
    // Settings over play (the gear button): the play screen stays open underneath.
    void OpenSettingsPopup();
    void OpenPausePanel();
    void ClosePausePanel();
    void OpenGameplayPanel();
    void OpenGameOverWinPanel();
    void CloseGameOverWinPanel();
    void OpenGameOverLoosePanel();
    void ButtonOnClick();
    void OnGUIChangeVisibility();
    void OnGameStatePreChange(GameState newGameState, GameState previousGameState);

private:
    Subscription subscription_{*this};  // its bus listeners, while enabled
    bool settingsFromMenu_ = false;     // Settings was last opened from the menu's button
};
