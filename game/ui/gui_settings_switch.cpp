/*
 * Keeps one switch in step with the player's record. The record holds the truth: Toggle flips the
 * field chosen by the switch's kind, saves it, then redraws through Show, which reads the field
 * back instead of being told the new state.
 */
#include "game/ui/gui_settings_switch.h"

#include "engine/platform/haptics.h"
#include "engine/tween/tween_manager.h"
#include "game/flow/game_manager.h"
#include "game/services/haptics_manager.h"

namespace {

// Returns a reference, so Toggle writes straight into the record. Sound leaves the switch by
// break, and a value outside the enumerators ends at sfxOn as well.
bool& SettingOf(PlayerProgress& progress, SettingsSwitchKind kind) {
    switch (kind) {
        case SettingsSwitchKind::Music:
            return progress.musicOn;
        case SettingsSwitchKind::Haptics:
            return progress.hapticOn;
        case SettingsSwitchKind::Sound:
            break;
    }
    return progress.sfxOn;
}

}  // namespace

void GUISettingsSwitch::OnEnabled() { Show(false); }

bool GUISettingsSwitch::IsOn() const {
    GameManager* game = GameManager::Existing();
    // Without a game manager the switch reads as on, while Toggle does nothing.
    return game == nullptr || SettingOf(game->Progress, setting);
}

void GUISettingsSwitch::Toggle() {
    GameManager* game = GameManager::Existing();
    if (game == nullptr) return;
    bool& value = SettingOf(game->Progress, setting);
    value = !value;
    if (setting == SettingsSwitchKind::Haptics) {
        // The back end's own switch follows too (other sources of feedback, a gamepad's rumble,
        // go through it), and the manager's gate keeps every request of the game from it.
        if (value) eng::Haptics::SetHapticsActive(true);
        // The two steps around this line mirror each other: the back end is active before the gate
        // opens, and the gate closes before the back end stops.
        if (HapticsManager* haptics = HapticsManager::Existing()) haptics->AllowHaptics(value);
        if (!value) eng::Haptics::SetHapticsActive(false);
    }
    game->UpdateProgress();
    Show(true);
}

void GUISettingsSwitch::Show(bool animate) {
    const bool on = IsOn();
    if (eng::Image* image = track.get()) image->color = on ? onColor : offColor;
    eng::UiRect* rect = knob.get();
    if (rect == nullptr) return;
    // An older slide still running would go on writing offset.x against the new one, or against
    // the jump below.
    eng::KillTween(slide_);
    const float x = on ? knobOnX : knobOffX;
    if (!animate || slideTime <= 0.0f) {
        rect->offset.x = x;
        return;
    }
    eng::Ref<eng::UiRect> target = knob;
    // The start is read from the knob, not assumed to be the far side: tapped at 20 on its way to
    // 60, it turns back from 20 to -60.
    slide_ = eng::TweenHandle(eng::Tweens(world())
                                  .To([target] { return target ? target->offset.x : 0.0f; },
                                      [target](float v) {
                                          if (target) target->offset.x = v;
                                      },
                                      x, slideTime, rect)
                                  .WithEase(eng::Ease::OutBack)
                                  .UseRealTime(true));
}
