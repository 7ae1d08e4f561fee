// Registration of the core services' assets and components.
#include "engine/content/registry.h"
#include "game/core/assets_configuration.h"
#include "game/core/audio_configuration.h"
#include "game/core/editor_configuration.h"
#include "game/core/gameplay_configuration.h"
#include "game/core/gui_configuration.h"
#include "game/core/levels_configuration.h"
#include "game/core/time_manager.h"

void RegisterCoreTypes() {
    auto& registry = eng::Registry::Instance();

    registry.Asset<GameplayConfiguration>("GameplayConfiguration")
        .Field("minimumProgressToTaskDone", &GameplayConfiguration::minimumProgressToTaskDone)
        .Field("minimumProgressToDoneButton", &GameplayConfiguration::minimumProgressToDoneButton)
        .Field("tutorialShowTime", &GameplayConfiguration::tutorialShowTime)
        .Field("tutorialTextShowTime", &GameplayConfiguration::tutorialTextShowTime)
        .Field("tutorialShowLevels", &GameplayConfiguration::tutorialShowLevels)
        .Field("blowerRange", &GameplayConfiguration::blowerRange)
        .Field("blowerForce", &GameplayConfiguration::blowerForce)
        .Field("maxDistanceTillItemDissapear", &GameplayConfiguration::maxDistanceTillItemDissapear)
        .Field("animationTimer", &GameplayConfiguration::animationTimer)
        .Field("pullUpDelay", &GameplayConfiguration::pullUpDelay)
        .Field("pullUpDuration", &GameplayConfiguration::pullUpDuration)
        .Field("pullDownDelay", &GameplayConfiguration::pullDownDelay)
        .Field("pullDownDuration", &GameplayConfiguration::pullDownDuration)
        .Field("appearTime", &GameplayConfiguration::appearTime)
        .Field("magnetPosY", &GameplayConfiguration::magnetPosY)
        .Field("hideCraneTime", &GameplayConfiguration::hideCraneTime)
        .Field("wakeupMoveDistance", &GameplayConfiguration::wakeupMoveDistance)
        .Field("ToGroundPoseAnimTime", &GameplayConfiguration::ToGroundPoseAnimTime)
        .Field("DrunkWalkSpeed", &GameplayConfiguration::DrunkWalkSpeed)
        .Field("ragdollHitDistanceBonus", &GameplayConfiguration::ragdollHitDistanceBonus)
        .Field("ragdollHitTimeOffset", &GameplayConfiguration::ragdollHitTimeOffset);

    registry.Asset<GUIConfiguration>("GUIConfiguration")
        .Field("subtaskDoneDelay", &GUIConfiguration::subtaskDoneDelay)
        .Field("defaultBlendTime", &GUIConfiguration::defaultBlendTime)
        .Field("toSubtaskBlendTime", &GUIConfiguration::toSubtaskBlendTime)
        .Field("winPanelDelay", &GUIConfiguration::winPanelDelay)
        .Field("winPanelWithExplosivesDelay", &GUIConfiguration::winPanelWithExplosivesDelay)
        .Field("toolTutorialText", &GUIConfiguration::toolTutorialText)
        .Field("poolTutorialText", &GUIConfiguration::poolTutorialText)
        .Field("carRemovalTutorialText", &GUIConfiguration::carRemovalTutorialText)
        .Field("garbageTutorialText", &GUIConfiguration::garbageTutorialText)
        .Field("drunksTutorialText", &GUIConfiguration::drunksTutorialText)
        .Field("hotItemTutorialText", &GUIConfiguration::hotItemTutorialText)
        .Field("GuiVisible", &GUIConfiguration::GuiVisible)
        .Field("DebugGuiVisible", &GUIConfiguration::DebugGuiVisible)
        .Field("privacyPolicyURL", &GUIConfiguration::privacyPolicyURL)
        .Field("physicalBackButtonEnable", &GUIConfiguration::physicalBackButtonEnable)
        .Field("showScreenTime", &GUIConfiguration::showScreenTime)
        .Field("hideScreenTime", &GUIConfiguration::hideScreenTime)
        .Field("showPopupTime", &GUIConfiguration::showPopupTime)
        .Field("hidePopusTime", &GUIConfiguration::hidePopusTime);

    registry.Asset<AssetsConfiguration>("AssetsConfiguration")
        .Field("GUITaskButton_prefab", &AssetsConfiguration::GUITaskButton_prefab)
        .Field("TrashPrefabs", &AssetsConfiguration::TrashPrefabs)
        .Field("HotItemPrefabs", &AssetsConfiguration::HotItemPrefabs)
        .Field("bindColor", &AssetsConfiguration::bindColor)
        .Field("unBindColor", &AssetsConfiguration::unBindColor)
        .Field("subtaskDone_vfx_prefab", &AssetsConfiguration::subtaskDone_vfx_prefab)
        .Field("ragdollHit_vfx_prefab", &AssetsConfiguration::ragdollHit_vfx_prefab);

    auto audio = registry.Asset<AudioConfiguration>("AudioConfiguration");
    for (int i = 0; i < AudioConfiguration::kSoundArrayCount; ++i) {
        audio.Field("_clipsArray_" + std::to_string(i),
                    AudioConfiguration::ClipFields()[static_cast<std::size_t>(i)]);
    }

    registry.Asset<LevelSO>("LevelSO").Field("plotPrefab", &LevelSO::plotPrefab);
    registry.Asset<LevelsConfiguration>("LevelsConfiguration")
        .Field("allLevels", &LevelsConfiguration::allLevels);
    registry.Asset<EditorConfiguration>("EditorConfiguration");

    registry.Component<TimeManager>("TimeManager")
        .Field("currentTimeScale", &TimeManager::currentTimeScale)
        .Field("debugTimeScale", &TimeManager::debugTimeScale)
        .Field("fixedStepOnly", &TimeManager::fixedStepOnly)
        .Method("ResetSlowMo", &TimeManager::ResetSlowMo)
        .Method("SetSlowMo_Debug", &TimeManager::SetSlowMo_Debug);
}
