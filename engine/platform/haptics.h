#pragma once
// Haptic feedback: the engine's one door to the device's vibration motor and haptic engine.
//
// Game code asks through the static functions of Haptics; a back end does the work. A phone
// build installs a back end that drives its haptic engine; every other build runs DesktopHaptics
// (desktop_haptics.h), which has no motor, says so through IsSupported() and records each
// request, so that tests and tools can see what the game asked for.
//
// The back end is process-wide, like the device it stands for. Main thread only. Intensity and
// sharpness are 0..1; the back end decides how they map onto its hardware.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/enum_names.h"

namespace eng {

class Component;

// The short pulses of the haptic engine. None asks for no pulse (a continuous haptic's fallback).
enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    None
};

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;

    // Shown in diagnostics, e.g. after the platform description.
    virtual std::string Name() const = 0;

    // The master switch: while off, the back end gives no feedback.
    virtual void SetHapticsActive(bool active) = 0;
    virtual bool HapticsActive() const = 0;

    virtual bool IsSupported() const = 0;
    virtual bool IsAndroid() const = 0;
    virtual bool IsIOS() const = 0;
    virtual float IOSVersion() const = 0;  // 0 when not iOS

    // The engine's own plain vibration, without the haptic engine.
    virtual void HandheldVibrate() = 0;
    // The haptics library's plain vibration.
    virtual void Vibrate() = 0;
    // One preset pulse; `fallBackToVibrate` asks for a plain vibration where haptics are missing.
    virtual void Haptic(HapticPreset preset, bool fallBackToVibrate) = 0;
    // A haptic that lasts `duration` seconds. `fallback` plays on devices whose haptic engine
    // has no continuous mode. `host` runs the timed routines the back end may need; it is used
    // during the call only and may be null.
    virtual void ContinuousHaptic(float intensity, float sharpness, float duration, HapticPreset fallback,
                                  Component* host) = 0;
    virtual void StopContinuousHaptic() = 0;
};

// A request as an observer sees it: "LightImpact" (a preset's name), "Vibrate",
// "HandheldVibrate", "Continuous" (with its intensity, sharpness and duration) or
// "StopContinuous".
struct HapticRequestSeen {
    std::string haptic;
    float intensity = 0.0f;
    float sharpness = 0.0f;
    float duration = 0.0f;
};

class Haptics {
public:
    // Sees every request that reaches an active back end, whichever is installed (the trace
    // lists them); a request while the master switch is off is no request. One observer; empty
    // removes it.
    using Observer = std::function<void(const HapticRequestSeen&)>;
    static void SetObserver(Observer observer);

    // The installed back end (a DesktopHaptics until another is installed).
    static HapticsBackend& backend();
    // Replaces the back end; returns the new one, e.g. a fresh recorder for a test:
    //   auto& recorded = eng::Haptics::Use(std::make_unique<eng::DesktopHaptics>());
    template <typename B>
    static B& Use(std::unique_ptr<B> next) {
        B& installed = *next;
        Install(std::move(next));
        return installed;
    }

    static std::string LibraryName() { return backend().Name(); }
    static void SetHapticsActive(bool active) { backend().SetHapticsActive(active); }
    static bool HapticsActive() { return backend().HapticsActive(); }
    static bool IsSupported() { return backend().IsSupported(); }
    static bool IsAndroid() { return backend().IsAndroid(); }
    static bool IsIOS() { return backend().IsIOS(); }
    static float IOSVersion() { return backend().IOSVersion(); }
    static void Vibrate() {
        Notify({"Vibrate"});
        backend().Vibrate();
    }
    static void Haptic(HapticPreset preset, bool fallBackToVibrate) {
        NotifyPreset(preset);
        backend().Haptic(preset, fallBackToVibrate);
    }
    static void ContinuousHaptic(float intensity, float sharpness, float duration, HapticPreset fallback,
                                 Component* host) {
        Notify({"Continuous", intensity, sharpness, duration});
        backend().ContinuousHaptic(intensity, sharpness, duration, fallback, host);
    }
    static void StopContinuousHaptic() {
        Notify({"StopContinuous"});
        backend().StopContinuousHaptic();
    }

    // Puts `next` in place and hands back the back end it replaces, for a back end that wraps
    // the one before it (a gamepad's rumble) and later gives it back. A null `next` leaves a
    // fresh DesktopHaptics in place meanwhile.
    static std::unique_ptr<HapticsBackend> Swap(std::unique_ptr<HapticsBackend> next);

private:
    friend class Handheld;
    static void Install(std::unique_ptr<HapticsBackend> next);
    static void Notify(const HapticRequestSeen& request);
    static void NotifyPreset(HapticPreset preset);
};

// The engine's plain vibration of the handheld device (no haptic engine involved).
class Handheld {
public:
    static void Vibrate() {
        Haptics::Notify({"HandheldVibrate"});
        Haptics::backend().HandheldVibrate();
    }
};

}  // namespace eng

ENG_ENUM_NAMES(eng::HapticPreset, {eng::HapticPreset::Selection, "Selection"},
               {eng::HapticPreset::Success, "Success"}, {eng::HapticPreset::Warning, "Warning"},
               {eng::HapticPreset::Failure, "Failure"}, {eng::HapticPreset::LightImpact, "LightImpact"},
               {eng::HapticPreset::MediumImpact, "MediumImpact"},
               {eng::HapticPreset::HeavyImpact, "HeavyImpact"}, {eng::HapticPreset::None, "None"})
