/*
 * Builds the one-line text that describes a subtask in logs and traces.
 */
#include "game/flow/subtask_identifier.h"

#include "engine/scene/scene_object.h"

std::string SubtaskIdentifier::ToString() const {
    // The target's name is read below, so an empty reference has to be caught first.
    if (!TargetTransform) return "not ready";
    return "SubtaskGUIIdentifier: " + eng::EnumName(MinigameTaskType) + " " + std::to_string(SubtaskIndex) +
           " " + TargetTransform->object().name() + " isDone: " + (isDone ? "True" : "False");
}

nlohmann::json TraceArg(const SubtaskIdentifierPtr& subtask) {
    if (!subtask) return nullptr;
    return subtask->ToString();
}
