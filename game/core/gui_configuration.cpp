/*
 * Logs the change, then calls the installed hook, if any.
 */
#include "game/core/gui_configuration.h"

#include "engine/core/log.h"

void GUIConfiguration::OnGuiVisibleValueChanged() {
    eng::Log::Message("OnGuiVisibleValueChanged");
    if (applyGuiVisible != nullptr) applyGuiVisible();
}
