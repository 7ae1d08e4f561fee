// Registration of the feedback and service components.
#include "engine/content/registry.h"
#include "game/services/facebook_manager.h"
#include "game/services/game_analytics_manager.h"
#include "game/services/haptics_manager.h"

// Ties text names to component types and their member functions. The strings are separate from the
// C++ identifiers: renaming a method in code does not change its registered name, and changing a
// string breaks whatever looks the method up by the old one.
void RegisterServicesTypes() {
    auto& registry = eng::Registry::Instance();

    // The methods listed for this type take no arguments and return nothing; ActivateHaptics and
    // ContinousHapticClearLot, which need a value, are not among them. Pointers to the virtual
    // Trigger* methods still dispatch virtually, so a subclass override is what runs.
    registry.Component<HapticsManager>("HapticsManager")
        .Method("DisplayInformation", &HapticsManager::DisplayInformation)
        .Method("TriggerDefault", &HapticsManager::TriggerDefault)
        .Method("TriggerVibrate", &HapticsManager::TriggerVibrate)
        .Method("TriggerSelection", &HapticsManager::TriggerSelection)
        .Method("TriggerSuccess", &HapticsManager::TriggerSuccess)
        .Method("TriggerWarning", &HapticsManager::TriggerWarning)
        .Method("TriggerFailure", &HapticsManager::TriggerFailure)
        .Method("TriggerLightImpact", &HapticsManager::TriggerLightImpact)
        .Method("TriggerMediumImpact", &HapticsManager::TriggerMediumImpact)
        .Method("TriggerHeavyImpact", &HapticsManager::TriggerHeavyImpact)
        .Method("IngredientMixedVibraction", &HapticsManager::IngredientMixedVibraction)
        .Method("StartTimerWindingContinousHaptic", &HapticsManager::StartTimerWindingContinousHaptic)
        .Method("StartTimerTickingContinousHaptic", &HapticsManager::StartTimerTickingContinousHaptic)
        .Method("StopAllContinuesHaptics", &HapticsManager::StopAllContinuesHaptics)
        .Method("EvilDestroyHaptic", &HapticsManager::EvilDestroyHaptic)
        .Method("StopEvilDestroyHaptic", &HapticsManager::StopEvilDestroyHaptic);

    registry.Component<GameAnalyticsManager>("GameAnalyticsManager")
        .Method("GameStartEvent", &GameAnalyticsManager::GameStartEvent)
        .Method("GameEndEvent", &GameAnalyticsManager::GameEndEvent);

    // The cast spells out the signature without parameters, which picks that overload of
    // TutorialDoneEvent; the bare address of an overloaded name could not be deduced here.
    registry.Component<FacebookManager>("FacebookManager")
        .Method("OnInitComplete", &FacebookManager::OnInitComplete)
        .Method("TutorialDoneEvent",
                static_cast<void (FacebookManager::*)()>(&FacebookManager::TutorialDoneEvent));
}
