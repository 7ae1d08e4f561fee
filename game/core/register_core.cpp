// Registration of the core services' assets and components.
#include "engine/content/registry.h"
#include "game/core/assets_configuration.h"
#include "game/core/audio_configuration.h"
#include "game/core/editor_configuration.h"
#include "game/core/gameplay_configuration.h"
#include "game/core/gui_configuration.h"
#include "game/core/levels_configuration.h"
#include "game/core/time_manager.h"

namespace {

// A delay or a duration of the design: never negative (a negative delay would fire at once, a
// negative duration run backwards), and never so long that play waits for ever.
constexpr eng::FieldRange kTime = eng::FieldRange::NotNegative(3600);
// Zero is allowed and 1e4 is the upper bound, so 0 and 250 fit while -1 does not.
constexpr eng::FieldRange kDistance = eng::FieldRange::NotNegative(1e4);
// Progress is a fraction, not a percentage: 0.85 fits, 85 does not.
constexpr eng::FieldRange kProgress = eng::FieldRange::Between(0, 1);

}  // namespace

// Ties each registered name to a member pointer, type by type, with a range where the value needs
// one. The names are plain strings, so renaming a member in its class leaves the registered name
// as it was; the two have to be changed together if they are to stay alike.
void RegisterCoreTypes() {
    // The reference matters: with plain auto this would be a copy, and the registrations below
    // would not reach the shared registry.
    auto& registry = eng::Registry::Instance();

    // blowerForce and DrunkWalkSpeed use Positive instead of NotNegative, which rules out zero as
    // well, and each has its own upper bound. tutorialShowLevels and magnetPosY are registered
    // without a range. A range concerns one field alone: the two progress thresholds may be 0.9
    // and 0.5 in either order and both fit kProgress.
    registry.Asset<GameplayConfiguration>("GameplayConfiguration")
        .Field("minimumProgressToTaskDone", &GameplayConfiguration::minimumProgressToTaskDone, kProgress)
        .Field("minimumProgressToDoneButton", &GameplayConfiguration::minimumProgressToDoneButton, kProgress)
        .Field("tutorialShowTime", &GameplayConfiguration::tutorialShowTime, kTime)
        .Field("tutorialTextShowTime", &GameplayConfiguration::tutorialTextShowTime, kTime)
        .Field("tutorialShowLevels", &GameplayConfiguration::tutorialShowLevels)
        .Field("blowerRange", &GameplayConfiguration::blowerRange, kDistance)
        .Field("blowerForce", &GameplayConfiguration::blowerForce, eng::FieldRange::Positive(1e5))
        .Field("maxDistanceTillItemDissapear", &GameplayConfiguration::maxDistanceTillItemDissapear,
               kDistance)
        .Field("animationTimer", &GameplayConfiguration::animationTimer, kTime)
        .Field("pullUpDelay", &GameplayConfiguration::pullUpDelay, kTime)
        .Field("pullUpDuration", &GameplayConfiguration::pullUpDuration, kTime)
        .Field("pullDownDelay", &GameplayConfiguration::pullDownDelay, kTime)
        .Field("pullDownDuration", &GameplayConfiguration::pullDownDuration, kTime)
        .Field("appearTime", &GameplayConfiguration::appearTime, kTime)
        .Field("magnetPosY", &GameplayConfiguration::magnetPosY)
        .Field("hideCraneTime", &GameplayConfiguration::hideCraneTime, kTime)
        .Field("wakeupMoveDistance", &GameplayConfiguration::wakeupMoveDistance, kDistance)
        .Field("ToGroundPoseAnimTime", &GameplayConfiguration::ToGroundPoseAnimTime, kTime)
        .Field("DrunkWalkSpeed", &GameplayConfiguration::DrunkWalkSpeed, eng::FieldRange::Positive(100))
        .Field("ragdollHitDistanceBonus", &GameplayConfiguration::ragdollHitDistanceBonus, kDistance)
        .Field("ragdollHitTimeOffset", &GameplayConfiguration::ragdollHitTimeOffset, kTime);

    // The delays, blend times and show or hide times here share kTime, so a new duration belongs
    // under the same limit. The texts, the switches and the URL have no range.
    registry.Asset<GUIConfiguration>("GUIConfiguration")
        .Field("subtaskDoneDelay", &GUIConfiguration::subtaskDoneDelay, kTime)
        .Field("defaultBlendTime", &GUIConfiguration::defaultBlendTime, kTime)
        .Field("toSubtaskBlendTime", &GUIConfiguration::toSubtaskBlendTime, kTime)
        .Field("winPanelDelay", &GUIConfiguration::winPanelDelay, kTime)
        .Field("winPanelWithExplosivesDelay", &GUIConfiguration::winPanelWithExplosivesDelay, kTime)
        .Field("poolTutorialText", &GUIConfiguration::poolTutorialText)
        .Field("carRemovalTutorialText", &GUIConfiguration::carRemovalTutorialText)
        .Field("garbageTutorialText", &GUIConfiguration::garbageTutorialText)
        .Field("drunksTutorialText", &GUIConfiguration::drunksTutorialText)
        .Field("hotItemTutorialText", &GUIConfiguration::hotItemTutorialText)
        .Field("GuiVisible", &GUIConfiguration::GuiVisible)
        .Field("DebugGuiVisible", &GUIConfiguration::DebugGuiVisible)
        .Field("privacyPolicyURL", &GUIConfiguration::privacyPolicyURL)
        .Field("physicalBackButtonEnable", &GUIConfiguration::physicalBackButtonEnable)
        .Field("showScreenTime", &GUIConfiguration::showScreenTime, kTime)
        .Field("hideScreenTime", &GUIConfiguration::hideScreenTime, kTime)
        .Field("showPopupTime", &GUIConfiguration::showPopupTime, kTime)
        .Field("hidePopusTime", &GUIConfiguration::hidePopusTime, kTime);

    registry.Asset<AssetsConfiguration>("AssetsConfiguration")
        .Field("GUITaskButton_prefab", &AssetsConfiguration::GUITaskButton_prefab)
        .Field("TrashPrefabs", &AssetsConfiguration::TrashPrefabs)
        .Field("HotItemPrefabs", &AssetsConfiguration::HotItemPrefabs)
        .Field("bindColor", &AssetsConfiguration::bindColor)
        .Field("unBindColor", &AssetsConfiguration::unBindColor)
        .Field("subtaskDone_vfx_prefab", &AssetsConfiguration::subtaskDone_vfx_prefab)
        .Field("ragdollHit_vfx_prefab", &AssetsConfiguration::ragdollHit_vfx_prefab);

    // The other types chain their fields in one expression; this one is kept in a variable because
    // the loop below adds its fields one at a time.
    auto audio = registry.Asset<AudioConfiguration>("AudioConfiguration");
    // The index forms the name and also picks the member: i = 2 registers "_clipsArray_2" for the
    // third entry of ClipFields(). That table therefore needs at least kSoundArrayCount entries,
    // and reordering it would put existing names on other members.
    for (int i = 0; i < AudioConfiguration::kSoundArrayCount; ++i) {
        audio.Field("_clipsArray_" + std::to_string(i),
                    AudioConfiguration::ClipFields()[static_cast<std::size_t>(i)]);
    }

    // A level and the list of levels are separate asset types, each with a single registered
    // field.
    registry.Asset<LevelSO>("LevelSO").Field("plotPrefab", &LevelSO::plotPrefab);
    registry.Asset<LevelsConfiguration>("LevelsConfiguration")
        .Field("allLevels", &LevelsConfiguration::allLevels);
    // Registered by name alone, with no fields exposed.
    registry.Asset<EditorConfiguration>("EditorConfiguration");

    // Registered as a component, unlike the asset types above, and with two member functions
    // beside its fields. The three fields carry no range, so this registration sets no limits on
    // the time scales. Adding an overload of ResetSlowMo or SetSlowMo_Debug can make the address
    // taken here ambiguous.
    registry.Component<TimeManager>("TimeManager")
        .Field("currentTimeScale", &TimeManager::currentTimeScale)
        .Field("debugTimeScale", &TimeManager::debugTimeScale)
        .Field("fixedStepOnly", &TimeManager::fixedStepOnly)
        .Method("ResetSlowMo", &TimeManager::ResetSlowMo)
        .Method("SetSlowMo_Debug", &TimeManager::SetSlowMo_Debug);
}
