/*
 * Refuses negative delays and durations when the interface settings are loaded, and passes a
 * visibility change on to the GUI through a function pointer.
 */
#include "game/core/gui_configuration.h"

#include <utility>

#include "engine/core/log.h"

void GUIConfiguration::OnLoaded(const eng::LoadContext& file) {
    // The texts must match the field names in the file, unusual spellings included, since a
    // failure is located by them.
    const std::pair<const char*, float> times[] = {
        {"subtaskDoneDelay", subtaskDoneDelay},
        {"defaultBlendTime", defaultBlendTime},
        {"toSubtaskBlendTime", toSubtaskBlendTime},
        {"winPanelDelay", winPanelDelay},
        {"winPanelWithExplosivesDelay", winPanelWithExplosivesDelay},
        {"showScreenTime", showScreenTime},
        {"hideScreenTime", hideScreenTime},
        {"showPopupTime", showPopupTime},
        {"hidePopusTime", hidePopusTime},
    };
    for (const auto& [field, value] : times) RequireNotNegative(file, field, value);
}

void GUIConfiguration::OnGuiVisibleValueChanged() {
    eng::Log::Message("OnGuiVisibleValueChanged");
    // The hook is null until a GUI sets it; until then the change is only logged.
    if (applyGuiVisible != nullptr) applyGuiVisible();
}
