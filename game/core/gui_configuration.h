#pragma once
// Interface timing, the tutorial hint texts and UI switches.
#include <string>

#include "game/core/configuration.h"

class GUIConfiguration : public ConfigurationAsset<GUIConfiguration> {
public:
    float subtaskDoneDelay = 1.0f;
    float defaultBlendTime = 0.5f;
    float toSubtaskBlendTime = 0.5f;
    float winPanelDelay = 1.5f;
    float winPanelWithExplosivesDelay = 1.5f;
    std::string poolTutorialText;
    std::string carRemovalTutorialText;
    std::string garbageTutorialText;
    std::string drunksTutorialText;
    std::string hotItemTutorialText;
    bool GuiVisible = true;
    bool DebugGuiVisible = false;
    // A setting: the authored file holds the real address.
    std::string privacyPolicyURL = "https://example.com/privacy";
    bool physicalBackButtonEnable = true;
    float showScreenTime = 0.7f;
    float hideScreenTime = 0.7f;
    float showPopupTime = 0.7f;
    float hidePopusTime = 0.7f;

    // Every delay and duration is at least 0.

    // Logs "OnGuiVisibleValueChanged" and lets the GUI re-apply GuiVisible to its canvas.
    void OnGuiVisibleValueChanged();
    // Set by the GUI manager while it exists; the configuration knows no UI class.
    static inline void (*applyGuiVisible)() = nullptr;
};
