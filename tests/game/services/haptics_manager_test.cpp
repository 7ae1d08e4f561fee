// The haptics manager: which library request each operation makes, with which parameters, and
// the timed patterns (the clear-lot pulse, the 51-impact burst).
#include "game/services/haptics_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/platform/application.h"
#include "engine/platform/desktop_haptics.h"
#include "engine/scene/world.h"
#include "game/register_game.h"
#include "support/frames.h"
#include "support/log_capture.h"

namespace {

using eng::HapticPreset;
using eng::HapticRequest;

class HapticsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypes();
        manager = &world.CreateObject("HapticsManager").AddComponent<HapticsManager>();
    }
    void Frames(int n) { testing_support::RunFrames(world, n); }

    // Member initializers run before SetUp, so a fresh recorder with zero counts is installed
    // before the manager exists. Use takes ownership; this is only a reference for reading the
    // counts.
    eng::DesktopHaptics& haptics = eng::Haptics::Use(std::make_unique<eng::DesktopHaptics>());
    eng::World world;
    // Non-owning: the component belongs to the object that SetUp creates in the world.
    HapticsManager* manager = nullptr;
};

TEST_F(HapticsManagerTest, EachPulseOperationMakesItsOneRequestWithoutVibrationFallback) {
    struct Case {
        const char* operation;
        std::function<void(HapticsManager&)> call;
        HapticRequest request;
        // None marks the rows whose request carries no preset; the preset checks are skipped for
        // them.
        HapticPreset preset;  // for preset requests
    };
    const Case cases[] = {
        {"TriggerDefault", &HapticsManager::TriggerDefault, HapticRequest::HandheldVibrate,
         HapticPreset::None},
        {"TriggerVibrate", &HapticsManager::TriggerVibrate, HapticRequest::Vibrate, HapticPreset::None},
        {"TriggerSelection", &HapticsManager::TriggerSelection, HapticRequest::Preset,
         HapticPreset::Selection},
        {"TriggerSuccess", &HapticsManager::TriggerSuccess, HapticRequest::Preset, HapticPreset::Success},
        {"TriggerWarning", &HapticsManager::TriggerWarning, HapticRequest::Preset, HapticPreset::Warning},
        {"TriggerFailure", &HapticsManager::TriggerFailure, HapticRequest::Preset, HapticPreset::Failure},
        {"TriggerLightImpact", &HapticsManager::TriggerLightImpact, HapticRequest::Preset,
         HapticPreset::LightImpact},
        {"TriggerMediumImpact", &HapticsManager::TriggerMediumImpact, HapticRequest::Preset,
         HapticPreset::MediumImpact},
        {"TriggerHeavyImpact", &HapticsManager::TriggerHeavyImpact, HapticRequest::Preset,
         HapticPreset::HeavyImpact},
        {"IngredientMixedVibraction", &HapticsManager::IngredientMixedVibraction, HapticRequest::Preset,
         HapticPreset::LightImpact},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // The cases share one recorder, so its counts keep growing. Each case therefore compares
        // against a snapshot taken just before its call.
        const int before = haptics.total();
        const int kindBefore = haptics.count(c.request);
        const int presetBefore = haptics.presetCount(c.preset);
        c.call(*manager);
        // The total catches an extra request of another kind, which the per-kind count below would
        // miss.
        EXPECT_EQ(haptics.total(), before + 1) << "exactly one request";
        EXPECT_EQ(haptics.count(c.request), kindBefore + 1);
        if (c.request == HapticRequest::Preset) {
            EXPECT_EQ(haptics.presetCount(c.preset), presetBefore + 1);
            EXPECT_EQ(haptics.lastPreset(), c.preset);
            EXPECT_FALSE(haptics.lastFallBackToVibrate());
        }
    }
}

TEST_F(HapticsManagerTest, ActivationSwitchesTheLibraryAndOnlySwitchingOnPulses) {
    manager->ActivateHaptics(false);
    EXPECT_FALSE(haptics.HapticsActive());
    // Switching off must give no pulse; the later count of 1 therefore belongs entirely to
    // switching on.
    EXPECT_EQ(haptics.count(HapticRequest::Preset), 0);

    manager->ActivateHaptics(true);
    EXPECT_TRUE(haptics.HapticsActive());
    EXPECT_EQ(haptics.count(HapticRequest::Preset), 1);
    EXPECT_EQ(haptics.lastPreset(), HapticPreset::Success);
    // One switch request per ActivateHaptics call, off and then on.
    EXPECT_EQ(haptics.count(HapticRequest::Switch), 2);
    EXPECT_FALSE(manager->CheckHapticSettings()) << "the desktop back end reports no haptics";
}

TEST_F(HapticsManagerTest, EveryContinuousPatternStopsTheRunningOneFirst) {
    manager->StartTimerWindingContinousHaptic();
    EXPECT_EQ(haptics.lastContinuous().intensity, 0.3f);
    EXPECT_EQ(haptics.lastContinuous().sharpness, 0.45f);

    manager->StartTimerTickingContinousHaptic();
    // Two starts give two stops, so the first start also sent a stop although nothing was running
    // yet.
    EXPECT_EQ(haptics.count(HapticRequest::StopContinuous), 2);
    EXPECT_EQ(haptics.count(HapticRequest::Continuous), 2);
    // Serials give the order of requests. Each kind's last serial comes from the ticking call, so
    // this compares that call's own stop and start.
    EXPECT_LT(haptics.lastSerial(HapticRequest::StopContinuous),
              haptics.lastSerial(HapticRequest::Continuous))
        << "the winding pattern is stopped before the ticking one starts";
    const eng::ContinuousHapticRequest& ticking = haptics.lastContinuous();
    EXPECT_EQ(ticking.intensity, 0.3f);
    EXPECT_EQ(ticking.sharpness, 0.9f);
    EXPECT_EQ(ticking.duration, 5.0f);
    EXPECT_EQ(ticking.fallback, HapticPreset::None);
    EXPECT_EQ(ticking.host.get(), manager) << "the manager hosts the library's routine";

    manager->StopAllContinuesHaptics();
    // Stopping adds a third stop and leaves the starts at 2.
    EXPECT_EQ(haptics.count(HapticRequest::StopContinuous), 3);
    EXPECT_EQ(haptics.count(HapticRequest::Continuous), 2);
}

TEST_F(HapticsManagerTest, ClearLotStopsNowAndPulsesOnTheNextFrame) {
    manager->ContinousHapticClearLot(0.7f);
    EXPECT_EQ(haptics.count(HapticRequest::StopContinuous), 1);
    // The stop is immediate, but the pulse waits for a frame, so none may be recorded before the
    // world is stepped.
    EXPECT_EQ(haptics.count(HapticRequest::Continuous), 0);
    Frames(1);
    ASSERT_EQ(haptics.count(HapticRequest::Continuous), 1);
    const eng::ContinuousHapticRequest& pulse = haptics.lastContinuous();
    EXPECT_EQ(pulse.intensity, 0.7f);
    // The single argument, 0.7, serves as both intensity and sharpness.
    EXPECT_EQ(pulse.sharpness, 0.7f);
    EXPECT_EQ(pulse.duration, 0.1f);
    EXPECT_EQ(pulse.fallback, HapticPreset::LightImpact);
    EXPECT_EQ(pulse.host.get(), manager);
    Frames(10);
    // One stop plus one pulse. Ten more frames add nothing, so the pulse neither repeats nor sends
    // a closing stop.
    EXPECT_EQ(haptics.total(), 2);
}

TEST_F(HapticsManagerTest, TheRandomBurstGives51ImpactsATenthOfAGameSecondApart) {
    std::vector<double> pulseTimes;
    int seen = 0;
    // Stamps every preset request not yet seen with the current game time. If two arrived in one
    // frame, both would get the same time and fail the spacing check.
    auto note = [&] {
        for (; seen < haptics.count(HapticRequest::Preset); ++seen)
            pulseTimes.push_back(world.clock().gameTime());
    };
    manager->EvilDestroyHaptic();
    // Catches a pulse made inside the call itself, before any frame has run.
    note();
    // 51 pulses have 50 gaps of 0.1 s, about 5 s. Running 8 s leaves room for a surplus pulse to
    // show up.
    for (int frame = 0; frame < 8 * 60; ++frame) {
        world.Frame(eng::World::kHeadlessFrameTime);
        note();
    }
    ASSERT_EQ(pulseTimes.size(), 51u);
    for (std::size_t i = 1; i < pulseTimes.size(); ++i) {
        // Pulses can only fall on frames. At 60 frames a second a gap is nominally 6 frames; 5 or
        // 7 frames differ by about 0.017 s and pass under the 0.025 s tolerance, while 4 or 8
        // fail.
        EXPECT_NEAR(pulseTimes[i] - pulseTimes[i - 1], 0.1, 1.5 / 60.0) << "pulse " << i;
    }
    EXPECT_EQ(haptics.presetCount(HapticPreset::HeavyImpact) +
                  haptics.presetCount(HapticPreset::LightImpact) +
                  haptics.presetCount(HapticPreset::MediumImpact),
              51)
        << "only impacts";
    for (HapticPreset impact :
         {HapticPreset::HeavyImpact, HapticPreset::LightImpact, HapticPreset::MediumImpact}) {
        // An even draw averages 17 of each kind in 51. The bound of 6 lies more than three
        // standard deviations below that, so chance rarely fails it.
        EXPECT_GE(haptics.presetCount(impact), 6) << eng::EnumName(impact) << ": each third is drawn";
    }
}

TEST_F(HapticsManagerTest, BurstsRunSideBySideAndStopTogether) {
    manager->StopEvilDestroyHaptic();  // none runs: nothing happens
    EXPECT_EQ(haptics.total(), 0);

    manager->EvilDestroyHaptic();
    // Half a second in, the first burst is still running when the second starts.
    Frames(30);
    manager->EvilDestroyHaptic();
    Frames(6 * 60);
    // 2 × 51: the second start neither cancels nor replaces the first burst.
    EXPECT_EQ(haptics.count(HapticRequest::Preset), 102);

    manager->EvilDestroyHaptic();
    manager->EvilDestroyHaptic();
    Frames(60);
    const int whileRunning = haptics.count(HapticRequest::Preset);
    manager->StopEvilDestroyHaptic();
    // Long enough for a burst left running to finish, so any survivor would raise the count.
    Frames(6 * 60);
    EXPECT_EQ(haptics.count(HapticRequest::Preset), whileRunning) << "both bursts stopped";
    // More than the two full bursts plus one pulse from each new one, which shows the new bursts
    // were under way when stopped.
    EXPECT_GT(whileRunning, 102 + 2);
}

TEST_F(HapticsManagerTest, TheBurstFollowsGameTime) {
    world.clock().SetTimeScale(0.5f);
    manager->EvilDestroyHaptic();
    Frames(5 * 60);  // 2.5 s of game time
    // 2.5 s holds 25 gaps of 0.1 s, plus the first pulse: 26. A burst on unscaled time would have
    // made all 51.
    EXPECT_NEAR(haptics.count(HapticRequest::Preset), 26, 1);
}

TEST_F(HapticsManagerTest, TheFirstFrameLogsThePlatformAndTheLibrary) {
    // Capture starts after SetUp, so the one line expected below comes from the first frame, not
    // from adding the component.
    testing_support::LogCapture log;
    Frames(1);
    const std::string platform = std::string(eng::Application::platformName()) +
                                 ": the haptics library does not support this platform yet.";
    EXPECT_EQ(manager->_platformString, platform);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text, "Platform : " + platform + "\n" + haptics.Name());
}

// A phone's back end, as far as the platform description needs one.
class PhoneHaptics : public eng::HapticsBackend {
public:
    PhoneHaptics(bool android, float iosVersion) : android_(android), iosVersion_(iosVersion) {}
    std::string Name() const override { return "Phone"; }
    void SetHapticsActive(bool) override {}
    bool HapticsActive() const override { return true; }
    bool IsSupported() const override { return true; }
    bool IsAndroid() const override { return android_; }
    bool IsIOS() const override { return !android_; }
    float IOSVersion() const override { return iosVersion_; }
    void HandheldVibrate() override {}
    void Vibrate() override {}
    void Haptic(eng::HapticPreset, bool) override {}
    void ContinuousHaptic(float, float, float, eng::HapticPreset, eng::Component*) override {}
    void StopContinuousHaptic() override {}

private:
    bool android_;
    float iosVersion_;
};

TEST_F(HapticsManagerTest, PhonesDescribeTheirSystem) {
    struct Case {
        bool android;
        float iosVersion;
        const char* text;
    };
    for (const Case& c : {Case{true, 0.0f, "API version True"}, Case{false, 17.4f, "iOS 17.4"},
                          Case{false, 13.0f, "iOS 13"}}) {
        // The manager already exists here, so it has to ask the current back end when
        // DisplayInformation is called.
        eng::Haptics::Use(std::make_unique<PhoneHaptics>(c.android, c.iosVersion));
        // A new capture for each case keeps the expected line count at 1.
        testing_support::LogCapture log;
        manager->DisplayInformation();
        // A whole version loses its decimals: 13.0 reads "iOS 13", while 17.4 keeps its fraction.
        EXPECT_EQ(manager->_platformString, c.text);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].text, std::string("Platform : ") + c.text + "\nPhone");
    }
    eng::Haptics::Use(std::make_unique<eng::DesktopHaptics>());
}

}  // namespace
