#include "game/ui/gui_tool.h"

#include "engine/platform/log.h"
#include "game/core/messenger.h"

void GUITool::OnToolClick() {
    eng::Log::Message("Tool click " + eng::EnumName(toolType));
    Messenger<ToolType>::Broadcast("OnToolChanged", toolType);
    // TODO(lead): HapticsManager::instance()->TriggerLightImpact(); once the haptics manager lands.
    gameObject().SetActive(false);
}
