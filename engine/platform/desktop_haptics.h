#pragma once
// The haptics back end of builds without a haptic engine (desktop, browser, headless).
//
// It reports itself unsupported, gives no feedback, and records every request: a count per
// kind of request (and per preset), the parameters of the latest one of each kind, and a serial
// number per request so that a test can tell which of two requests came first. The record is
// bounded (no history list), so a long session that asks for a pulse every frame costs nothing.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/ref.h"
#include "engine/platform/haptics.h"

namespace eng {

enum class HapticRequest { Switch, HandheldVibrate, Vibrate, Preset, Continuous, StopContinuous };

struct ContinuousHapticRequest {
    float intensity = 0.0f;
    float sharpness = 0.0f;
    float duration = 0.0f;
    HapticPreset fallback = HapticPreset::None;
    Ref<Component> host;  // weak: the host may be gone by the time a test looks
};

class DesktopHaptics final : public HapticsBackend {
public:
    std::string Name() const override { return "Desktop haptics (no haptic engine; requests are recorded)"; }

    void SetHapticsActive(bool active) override;
    bool HapticsActive() const override { return active_; }
    bool IsSupported() const override { return false; }
    bool IsAndroid() const override { return false; }
    bool IsIOS() const override { return false; }
    float IOSVersion() const override { return 0.0f; }

    void HandheldVibrate() override { Note(HapticRequest::HandheldVibrate); }
    void Vibrate() override { Note(HapticRequest::Vibrate); }
    void Haptic(HapticPreset preset, bool fallBackToVibrate) override;
    void ContinuousHaptic(float intensity, float sharpness, float duration, HapticPreset fallback,
                          Component* host) override;
    void StopContinuousHaptic() override { Note(HapticRequest::StopContinuous); }

    // The record.
    int count(HapticRequest kind) const { return counts_[Index(kind)]; }
    int presetCount(HapticPreset preset) const { return presetCounts_[Index(preset)]; }
    int total() const { return static_cast<int>(serial_); }
    // Serial number (1, 2, ...) of the latest request of that kind; 0 when there was none.
    std::int64_t lastSerial(HapticRequest kind) const { return lastSerials_[Index(kind)]; }

    HapticPreset lastPreset() const { return lastPreset_; }
    bool lastFallBackToVibrate() const { return lastFallBackToVibrate_; }
    const ContinuousHapticRequest& lastContinuous() const { return lastContinuous_; }

private:
    static constexpr std::size_t kRequestKinds = 6;
    static constexpr std::size_t kPresets = 8;
    template <typename E>
    static std::size_t Index(E value) {
        return static_cast<std::size_t>(value);
    }
    void Note(HapticRequest kind);

    bool active_ = true;
    std::int64_t serial_ = 0;
    std::array<int, kRequestKinds> counts_{};
    std::array<std::int64_t, kRequestKinds> lastSerials_{};
    std::array<int, kPresets> presetCounts_{};
    HapticPreset lastPreset_ = HapticPreset::None;
    bool lastFallBackToVibrate_ = false;
    ContinuousHapticRequest lastContinuous_;
};

}  // namespace eng

ENG_ENUM_NAMES(eng::HapticRequest, {eng::HapticRequest::Switch, "Switch"},
               {eng::HapticRequest::HandheldVibrate, "HandheldVibrate"},
               {eng::HapticRequest::Vibrate, "Vibrate"}, {eng::HapticRequest::Preset, "Preset"},
               {eng::HapticRequest::Continuous, "Continuous"},
               {eng::HapticRequest::StopContinuous, "StopContinuous"})
