/*
 * Turns gameplay's haptic calls into requests to the engine's haptics library, letting them
 * through only while hapticsAllowed is true. Preset pulses share one gated helper; plain
 * vibrations and continuous patterns test the flag themselves. Work spread over several frames
 * runs as scheduler routines, which test the flag again at each step, so a change of the setting
 * takes effect in the middle of a pattern.
 */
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

void HapticsManager::TriggerDefault() {
    if (hapticsAllowed) eng::Handheld::Vibrate();
}
void HapticsManager::TriggerVibrate() {
    if (hapticsAllowed) eng::Haptics::Vibrate();
}
void HapticsManager::TriggerSelection() { Gated(eng::HapticPreset::Selection); }
void HapticsManager::TriggerSuccess() { Gated(eng::HapticPreset::Success); }
void HapticsManager::TriggerWarning() { Gated(eng::HapticPreset::Warning); }
void HapticsManager::TriggerFailure() { Gated(eng::HapticPreset::Failure); }
void HapticsManager::TriggerLightImpact() { Gated(eng::HapticPreset::LightImpact); }
void HapticsManager::TriggerMediumImpact() { Gated(eng::HapticPreset::MediumImpact); }
void HapticsManager::TriggerHeavyImpact() { Gated(eng::HapticPreset::HeavyImpact); }

// Reads the flag at the moment of the pulse, so a request made while the gate is closed is
// dropped, not queued for later.
void HapticsManager::Gated(eng::HapticPreset preset) const {
    if (hapticsAllowed) Preset(preset);
}

// With the gate closed the call is dropped whole: the library's own switch keeps its state and the
// request is not remembered. When switching on, the library is activated before the success pulse,
// since the pulse has to pass that switch too.
void HapticsManager::ActivateHaptics(bool activate) {
    if (!hapticsAllowed) return;
    eng::Haptics::SetHapticsActive(activate);
    if (activate) TriggerSuccess();
}

// Not gated: it only asks what the device can do, so the answer does not depend on the player's
// setting.
bool HapticsManager::CheckHapticSettings() { return eng::Haptics::IsSupported(); }

// Stops the running pattern first, so the new one replaces it. It lasts at most 5 s unless it is
// started again.
void HapticsManager::StartTimerWindingContinousHaptic() {
    if (!hapticsAllowed) return;
    eng::Haptics::StopContinuousHaptic();
    eng::Haptics::ContinuousHaptic(0.3f, 0.45f, 5.0f, eng::HapticPreset::None, this);
}

// Differs from the winding pattern only in the second strength value, 0.9 instead of 0.45.
void HapticsManager::StartTimerTickingContinousHaptic() {
    if (!hapticsAllowed) return;
    eng::Haptics::StopContinuousHaptic();
    eng::Haptics::ContinuousHaptic(0.3f, 0.9f, 5.0f, eng::HapticPreset::None, this);
}

void HapticsManager::StopAllContinuesHaptics() {
    if (hapticsAllowed) eng::Haptics::StopContinuousHaptic();
}

void HapticsManager::AllowHaptics(bool allowed) {
    // A pattern that runs stops before the gate closes; nothing passes afterwards.
    if (!allowed && hapticsAllowed) StopAllContinuesHaptics();
    // Assigned last because StopAllContinuesHaptics tests this same flag; cleared earlier, it
    // would block the stop. Bursts are not cancelled here: their routines go on counting silently,
    // and if the gate reopens in time the remaining pulses are felt.
    hapticsAllowed = allowed;
}

// The stop and the new pattern run in separate steps, one frame apart. Each step tests the gate
// for itself, so closing it in between suppresses the start.
void HapticsManager::ContinousHapticClearLot(float intensity) {
    StartRoutine(std::make_unique<eng::SequenceRoutine>(std::initializer_list<std::function<eng::Wait()>>{
        [this] {
            if (hapticsAllowed) eng::Haptics::StopContinuousHaptic();
            return eng::Wait::NextFrame();
        },
        [this, intensity] {
            if (hapticsAllowed)
                eng::Haptics::ContinuousHaptic(intensity, intensity, 0.1f, eng::HapticPreset::LightImpact,
                                               this);
            return eng::Wait::Done();
        }}));
}

// One pulse of a burst: fires a random impact, advances the caller's timer and returns the wait
// before the next pulse. The impacts go through the Trigger operations, so the gate applies to
// each pulse.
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
    // Handles of finished bursts read as empty; dropping them here keeps the list from growing
    // with every call.
    _tickingRoutines.erase(std::remove_if(_tickingRoutines.begin(), _tickingRoutines.end(),
                                          [](const eng::RoutineHandle& handle) { return !handle; }),
                           _tickingRoutines.end());
    // The routine is owned by the scheduler and stopped with this component, so `this` outlives it.
    eng::RoutineHandle handle = StartRoutine([this, timer = 0.0f, started = false]() mutable {
        // Tested before the pulse, so the pulse that carries timer past 5 is the last one and the
        // next resume ends the routine. Each burst has its own timer inside the lambda, so
        // parallel bursts do not shorten each other.
        if (started && !(timer < 5.0f)) return eng::Wait::Done();
        started = true;
        return TickingRandomHaptic(timer);
    });
    if (handle) _tickingRoutines.push_back(handle);
}

void HapticsManager::StopEvilDestroyHaptic() {
    // A burst may have ended by itself since it was stored, so only live handles are stopped.
    for (const eng::RoutineHandle& handle : _tickingRoutines) {
        if (handle) StopRoutine(handle);
    }
    _tickingRoutines.clear();
}
