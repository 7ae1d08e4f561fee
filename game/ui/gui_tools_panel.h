#pragma once
// The tool bar: when a subtask starts it offers only the buttons of the tool that the subtask
// needs.
#include <vector>

#include "engine/core/ref.h"
#include "game/core/singleton_behaviour.h"
#include "game/core/subscription.h"
#include "game/flow/minigame_task_type.h"
#include "game/flow/subtask_identifier.h"
#include "game/tools/tool_type.h"
#include "game/ui/gui_tool.h"

// The tool each kind of subtask is played with; an unknown kind gets the pool sponge.
ToolType ToolTypeForTask(MinigameTaskType taskType);

class GUIToolsPanel : public SingletonBehaviour<GUIToolsPanel> {
public:
    std::vector<eng::Ref<GUITool>> allTools;

    void OnEnabled() override;
    void OnDisabled() override;

    void OnMinigameTaskStart(SubtaskIdentifierPtr si);
    void OnMinigameTaskDone(SubtaskIdentifierPtr si);

private:
    Subscription subscription_;  // its bus listeners, while enabled
};
