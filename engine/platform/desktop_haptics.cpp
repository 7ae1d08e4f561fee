/*
 * Turns haptics calls into a record that can be read back. The methods here store their parameters
 * and then go through Note, which keeps a count for each kind and one serial shared by all kinds.
 */
#include "engine/platform/desktop_haptics.h"

#include "engine/scene/component.h"

namespace eng {

void DesktopHaptics::Note(HapticRequest kind) {
    ++counts_[Index(kind)];
    // A Preset request followed by a Switch gets serials 1 and 2.
    lastSerials_[Index(kind)] = ++serial_;
}

void DesktopHaptics::SetHapticsActive(bool active) {
    active_ = active;
    Note(HapticRequest::Switch);
}

void DesktopHaptics::Haptic(HapticPreset preset, bool fallBackToVibrate) {
    // A value outside the enumeration (a cast from bad data) is recorded but not counted.
    if (Index(preset) < kPresets) ++presetCounts_[Index(preset)];
    lastPreset_ = preset;
    lastFallBackToVibrate_ = fallBackToVibrate;
    Note(HapticRequest::Preset);
}

void DesktopHaptics::ContinuousHaptic(float intensity, float sharpness, float duration, HapticPreset fallback,
                                      Component* host) {
    lastContinuous_ = {intensity, sharpness, duration, fallback, Ref<Component>(host)};
    Note(HapticRequest::Continuous);
}

}  // namespace eng
