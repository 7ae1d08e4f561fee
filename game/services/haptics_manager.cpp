#include "game/services/haptics_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/haptics.h"
#include "engine/platform/number_text.h"
#include "engine/scene/world.h"

namespace {

// Presets go to the library without the plain-vibration fallback.
constexpr bool kFallBackToVibrate = false;

void Preset(eng::HapticPreset preset) { eng::Haptics::Haptic(preset, kFallBackToVibrate); }

}  // namespace

void HapticsManager::OnFirstFrame() { DisplayInformation(); }

void HapticsManager::DisplayInformation() {
    if (eng::Haptics::IsAndroid()) {
        _platformString = std::string("API version ") + (eng::Haptics::IsAndroid() ? "True" : "False");
    } else if (eng::Haptics::IsIOS()) {
        _platformString = "iOS " + eng::NumberText(eng::Haptics::IOSVersion());
    } else {
        _platformString = std::string(eng::Application::platformName()) +
                          ": the haptics library does not support this platform yet.";
    }
    eng::Log::Message("Platform : " + _platformString + "\n" + eng::Haptics::LibraryName());
}

void HapticsManager::TriggerDefault() { eng::Handheld::Vibrate(); }
void HapticsManager::TriggerVibrate() { eng::Haptics::Vibrate(); }
void HapticsManager::TriggerSelection() { Preset(eng::HapticPreset::Selection); }
void HapticsManager::TriggerSuccess() { Preset(eng::HapticPreset::Success); }
void HapticsManager::TriggerWarning() { Preset(eng::HapticPreset::Warning); }
void HapticsManager::TriggerFailure() { Preset(eng::HapticPreset::Failure); }
void HapticsManager::TriggerLightImpact() { Preset(eng::HapticPreset::LightImpact); }
void HapticsManager::TriggerMediumImpact() { Preset(eng::HapticPreset::MediumImpact); }
void HapticsManager::TriggerHeavyImpact() { Preset(eng::HapticPreset::HeavyImpact); }

void HapticsManager::ActivateHaptics(bool activate) {
    eng::Haptics::SetHapticsActive(activate);
    if (activate) TriggerSuccess();
}

bool HapticsManager::CheckHapticSettings() { return eng::Haptics::IsSupported(); }

void HapticsManager::StartTimerWindingContinousHaptic() {
    eng::Haptics::StopContinuousHaptic();
    eng::Haptics::ContinuousHaptic(0.3f, 0.45f, 5.0f, eng::HapticPreset::None, this);
}

void HapticsManager::StartTimerTickingContinousHaptic() {
    eng::Haptics::StopContinuousHaptic();
    eng::Haptics::ContinuousHaptic(0.3f, 0.9f, 5.0f, eng::HapticPreset::None, this);
}

void HapticsManager::StopAllContinuesHaptics() { eng::Haptics::StopContinuousHaptic(); }

void HapticsManager::ContinousHapticClearLot(float intensity) {
    StartRoutine(std::make_unique<eng::SequenceRoutine>(std::initializer_list<std::function<eng::Wait()>>{
        [] {
            eng::Haptics::StopContinuousHaptic();
            return eng::Wait::NextFrame();
        },
        [this, intensity] {
            eng::Haptics::ContinuousHaptic(intensity, intensity, 0.1f, eng::HapticPreset::LightImpact, this);
            return eng::Wait::Done();
        }}));
}

eng::Wait HapticsManager::TickingRandomHaptic(float& timer) {
    switch (world().random().Between(0, 3)) {
        case 0:
            TriggerHeavyImpact();
            break;
        case 1:
            TriggerLightImpact();
            break;
        default:
            TriggerMediumImpact();
            break;
    }
    // Single precision on purpose: fifty steps of 0.1f stay just below 5, so the burst has 51
    // pulses.
    timer += 0.1f;
    return eng::Wait::Seconds(0.1);
}

void HapticsManager::EvilDestroyHaptic() {
    _tickingRoutines.erase(std::remove_if(_tickingRoutines.begin(), _tickingRoutines.end(),
                                          [](const eng::RoutineHandle& handle) { return !handle; }),
                           _tickingRoutines.end());
    // The routine is owned by the scheduler and stopped with this component, so `this` outlives it.
    eng::RoutineHandle handle = StartRoutine([this, timer = 0.0f, started = false]() mutable {
        if (started && !(timer < 5.0f)) return eng::Wait::Done();
        started = true;
        return TickingRandomHaptic(timer);
    });
    if (handle) _tickingRoutines.push_back(handle);
}

void HapticsManager::StopEvilDestroyHaptic() {
    for (const eng::RoutineHandle& handle : _tickingRoutines) {
        if (handle) StopRoutine(handle);
    }
    _tickingRoutines.clear();
}
