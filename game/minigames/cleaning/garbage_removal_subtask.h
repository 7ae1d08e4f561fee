#pragma once
// One area of garbage, outdoors or on a floor of the house. Starting it shows that floor and
// switches on the watch of its pieces (TrashItem); each piece that has vanished ("OnTrashRemoved"
// with a transform of its list) is destroyed and the progress, the fraction of its pieces gone,
// is broadcast. Every garbage subtask of the plot hears every removal: only the owner reacts.
//
// Indoors a room is too small for a piece to travel maxDistanceTillItemDissapear: there a piece
// counts as blown away once it reaches the room's walls or leaves the room (through a door or a
// window). The room is the floor under the tool centre, found when the subtask starts.
#include <glm/glm.hpp>
#include <optional>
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
    // Whether a piece at `position` has been blown to the room's walls or out of the room;
    // always false outdoors, where the distance rule and the plot's edge decide.
    bool AtTheWalls(const glm::vec3& position) const;

    // A piece whose middle comes this close to the edge of the room's floor is at the wall.
    static constexpr float kWallReach = 0.7f;

private:
    void EnableWatch(bool enable);

    void FindRoom();

    Subscription subscription_{*this};
    bool isDone_ = false;
    std::optional<glm::vec4> room_;  // the floor's extent on the ground: min x, min z, max x, max z
};
