/*
 * Announces the button's tool on the bus, then hides the button until GUIToolsPanel switches it on
 * for a later subtask.
 */
#include "game/ui/gui_tool.h"

#include "engine/core/log.h"
#include "game/core/event_names.h"
#include "game/core/messenger.h"
#include "game/services/haptics_manager.h"

void GUITool::OnToolClick() {
    eng::Log::Message("Tool click " + eng::EnumName(toolType));
    Messenger<ToolType>::Broadcast(EventName::OnToolChanged, toolType);
    HapticsManager::instance()->TriggerLightImpact();
    object().Switch(false);
}
