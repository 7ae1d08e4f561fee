#pragma once
// The tool bar: when a subtask starts it offers only the buttons of the tool that the subtask
// needs.
#include <vector>

#include "engine/core/ref.h"
#include "game/core/minigame_task_type.h"
#include "game/core/singleton_behaviour.h"
#include "game/core/subscription.h"
#include "game/core/tool_type.h"
#include "game/flow/subtask_identifier.h"
#include "game/ui/gui_tool.h"

// The tool each kind of subtask is played with; an unknown kind gets the pool sponge.
ToolType ToolTypeForTask(MinigameTaskType taskType);

class GUIToolsPanel : public SingletonBehaviour<GUIToolsPanel> {
public:
    std::vector<eng::Ref<GUITool>> allTools;

    void OnEnabled() override;

    void OnMinigameTaskStart(SubtaskIdentifierPtr si);
    void OnMinigameTaskDone(SubtaskIdentifierPtr si);

private:
    Subscription subscription_{*this};  // its bus listeners, while enabled
};
