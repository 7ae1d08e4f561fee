#include "game/core/gui_configuration.h"

#include "engine/platform/log.h"

void GUIConfiguration::OnGuiVisibleValueChanged() {
    eng::Log::Message("OnGuiVisibleValueChanged");
    if (applyGuiVisible != nullptr) applyGuiVisible();
}
