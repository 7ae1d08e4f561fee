#pragma once
// One area of garbage, outdoors or on a floor of the house. Starting it shows that floor and
// switches on the watch of its pieces (TrashItem); each piece that has vanished ("OnTrashRemoved"
// with a transform of its list) is destroyed and the progress, the fraction of its pieces gone,
// is broadcast. Every garbage subtask of the plot hears every removal: only the owner reacts.
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/transform.h"
#include "game/core/plot_size.h"
#include "game/core/subscription.h"
#include "game/flow/minigame_subtask.h"

class GarbageRemovalSubtask : public MinigameSubtask {
public:
    std::vector<eng::Ref<eng::Transform>> trashItems;
    int startCount = 0;
    ::SubtaskPlacement SubtaskPlacement = ::SubtaskPlacement::Outdoor;

    void OnCreate() override;
    void OnEnabled() override;
    void StartSubtask() override;
    void SubtaskDone() override;

    void CalculateProgress(eng::Ref<eng::Transform> trashTR);

private:
    void EnableWatch(bool enable);

    Subscription subscription_{*this};
    bool isDone_ = false;
};
