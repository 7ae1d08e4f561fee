#pragma once
// The one place through which gameplay asks the device for haptic feedback: preset pulses, a
// plain vibration, a few continuous patterns and a burst of random impacts. Each operation maps
// to one request of the engine's haptics library (engine/platform/haptics.h) with fixed
// parameters.
//
// Requests go to the library as they are: support is not checked first (the library ignores
// what the device cannot do) and presets never ask for a plain-vibration fallback. The player's
// haptics setting (hapticOn) is a gate in front of the library: while it is closed no request
// of any kind reaches the back end (the game manager sets it from the record, the Settings
// switch when tapped). ActivateHaptics is the library's own on/off state behind it. Callers, this class
// included, go through the virtual Trigger* operations, so a subclass can reroute every pulse in one place.
#include <string>
#include <vector>

#include "engine/platform/haptics.h"
#include "engine/scene/routine.h"
#include "game/core/singleton_behaviour.h"

class HapticsManager : public SingletonBehaviour<HapticsManager> {
public:
    std::string _platformString;  // built by DisplayInformation on the first frame
    bool hapticsAllowed = true;   // the player's hapticOn: false lets no request through

    virtual void DisplayInformation();
    virtual void TriggerDefault();
    virtual void TriggerVibrate();
    virtual void TriggerSelection();
    virtual void TriggerSuccess();
    virtual void TriggerWarning();
    virtual void TriggerFailure();
    virtual void TriggerLightImpact();
    virtual void TriggerMediumImpact();
    virtual void TriggerHeavyImpact();

    void IngredientMixedVibraction() { TriggerLightImpact(); }
    // Switches the library's haptics on or off; switching on confirms with a success pulse.
    void ActivateHaptics(bool activate);
    // Whether the library reports haptics as supported on this device.
    bool CheckHapticSettings();

    // Continuous patterns; each replaces the one that runs.
    void StartTimerWindingContinousHaptic();
    void StartTimerTickingContinousHaptic();
    void StopAllContinuesHaptics();
    // Next frame, a 0.1 s continuous haptic of `intensity` (also its sharpness).
    void ContinousHapticClearLot(float intensity);

    // A burst of 51 random heavy, light or medium impacts, 0.1 s of game time apart. Every call
    // starts one more burst; bursts run side by side until StopEvilDestroyHaptic.
    void EvilDestroyHaptic();
    void StopEvilDestroyHaptic();

    // Opens or closes the gate; closing first stops a continuous pattern that runs.
    void AllowHaptics(bool allowed);

    void OnFirstFrame() override;

private:
    void Gated(eng::HapticPreset preset) const;
    eng::Wait TickingRandomHaptic(float& timer);

    std::vector<eng::RoutineHandle> _tickingRoutines;  // weak: empty once a burst has ended
};
