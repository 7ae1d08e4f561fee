#pragma once
// The identity of one subtask: one record per subtask, shared (SubtaskIdentifierPtr) between
// the plot that built it, the level manager, the GUI and every "OnMinigameTaskStart" and
// "OnMinigameTaskDone" listener. Using an empty one is a logged error, like an empty Ref.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/ref.h"
#include "engine/scene/shared.h"
#include "engine/scene/transform.h"
#include "game/core/minigame_task_type.h"

class SubtaskIdentifier {
public:
    SubtaskIdentifier(::MinigameTaskType minigameTaskType, int subtaskIndex,
                      eng::Ref<eng::Transform> targetTransform)
        : MinigameTaskType(minigameTaskType),
          SubtaskIndex(subtaskIndex),
          TargetTransform(std::move(targetTransform)) {}

    ::MinigameTaskType MinigameTaskType;
    int SubtaskIndex;
    eng::Ref<eng::Transform> TargetTransform;
    float progress = 0.0f;
    bool isHidden = false;
    bool isDone = false;

    // "SubtaskGUIIdentifier: PoolCleaning 0 Pool isDone: False", or "not ready" once the target
    // object is gone.
    std::string ToString() const;
};

using SubtaskIdentifierPtr = eng::Shared<SubtaskIdentifier>;

// Trace form: the text form (null for an empty pointer).
nlohmann::json TraceArg(const SubtaskIdentifierPtr& subtask);
