#pragma once
// A plot's controller of one kind of minigame: it owns the list of the kind's subtask objects
// and turns "OnMinigameTaskStart" and "OnMinigameTaskDone" into calls on the subtask at the
// identifier's SubtaskIndex. Every enabled controller hears every start and done; each acts
// only on identifiers of its own kind (MinigameTaskOf does the routing for the five kinds).
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "game/core/minigame_task_type.h"
#include "game/core/subscription.h"
#include "game/flow/subtask_identifier.h"

class MinigameTask : public eng::Component {
public:
    std::vector<eng::Ref<eng::SceneObject>> subtasks;

    // The kind of minigame this controller runs; the plot orders its controllers by it.
    virtual MinigameTaskType TaskType() const = 0;
    virtual void OnMinigameTaskStart(SubtaskIdentifierPtr si) = 0;
    virtual void OnMinigameTaskDone(SubtaskIdentifierPtr si) = 0;
    // New identifiers (progress 0, flags clear) for the subtasks the level will play.
    virtual std::vector<SubtaskIdentifierPtr> GetSubtaskGuiIdenitfiers() = 0;

    void OnEnabled() override;

private:
    // The bus calls these; they dispatch to the overrides.
    void StartListener(SubtaskIdentifierPtr si) { OnMinigameTaskStart(std::move(si)); }
    void DoneListener(SubtaskIdentifierPtr si) { OnMinigameTaskDone(std::move(si)); }
    Subscription subscription_{*this};  // its bus listeners, while enabled
};
