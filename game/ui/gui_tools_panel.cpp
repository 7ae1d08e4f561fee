/*
 * Translates the kind of a starting subtask into one tool and sets the visibility of the listed
 * buttons from it.
 */
#include "game/ui/gui_tools_panel.h"

#include "engine/core/log.h"
#include "game/core/event_names.h"

ToolType ToolTypeForTask(MinigameTaskType taskType) {
    switch (taskType) {
        case MinigameTaskType::PoolCleaning:
            return ToolType::PoolSponge;
        case MinigameTaskType::CarRemoval:
            return ToolType::CarCrane;
        case MinigameTaskType::GarbageRemoval:
            return ToolType::LeafBlower;
        case MinigameTaskType::Drunks:
            return ToolType::Mobilizer;
        case MinigameTaskType::HotItem:
            return ToolType::MagnifyingGlass;
    }
    // Reached only by a value outside the enumerators, as each case above returns.
    return ToolType::PoolSponge;
}

void GUIToolsPanel::OnEnabled() {
    subscription_.Listen(EventName::OnMinigameTaskStart, this, &GUIToolsPanel::OnMinigameTaskStart);
    subscription_.Listen(EventName::OnMinigameTaskDone, this, &GUIToolsPanel::OnMinigameTaskDone);
}

void GUIToolsPanel::OnMinigameTaskStart(SubtaskIdentifierPtr si) {
    eng::Log::Message("GUIToolsPanel: OnMinigameTaskStart: subtaskId: " +
                      eng::EnumName(si->MinigameTaskType));
    const ToolType needed = ToolTypeForTask(si->MinigameTaskType);
    // Switches both ways, so a button that hid itself when tapped comes back if its tool is needed
    // again.
    for (const auto& tool : allTools) tool->object().Switch(tool->toolType == needed);
}

// The buttons stay as they are; the next start sets them afresh.
void GUIToolsPanel::OnMinigameTaskDone(SubtaskIdentifierPtr /*si*/) {}
