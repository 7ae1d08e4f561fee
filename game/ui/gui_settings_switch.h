#pragma once
// One switch of the Settings pop-up: sound effects, music or haptics. A tap flips the player's
// setting (sfxOn, musicOn or hapticOn) and saves the record at once, so a setting survives a
// crash straight after; the knob slides to its side and the track takes its colour.
//
// Haptics off also closes the haptics manager's gate, so that no request reaches the back end;
// the game manager opens or closes the same gate from the saved record when the game starts.
#include <glm/glm.hpp>

#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"

enum class SettingsSwitchKind { Sound, Music, Haptics };

class GUISettingsSwitch : public eng::Component {
public:
    SettingsSwitchKind setting = SettingsSwitchKind::Sound;
    eng::Ref<eng::UiRect> knob;  // slides between knobOffX and knobOnX
    eng::Ref<eng::Image> track;  // onColor or offColor
    float knobOnX = 60.0f;
    float knobOffX = -60.0f;
    float slideTime = 0.15f;
    glm::vec4 onColor{0.30f, 0.78f, 0.36f, 1.0f};
    glm::vec4 offColor{0.62f, 0.64f, 0.70f, 1.0f};

    void OnEnabled() override;
    // The button's click: flips the setting, saves, shows it.
    void Toggle();
    bool IsOn() const;

private:
    void Show(bool animate);
    eng::TweenHandle slide_;
};

ENG_ENUM_NAMES(SettingsSwitchKind, {SettingsSwitchKind::Sound, "Sound"}, {SettingsSwitchKind::Music, "Music"},
               {SettingsSwitchKind::Haptics, "Haptics"})
