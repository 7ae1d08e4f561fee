#pragma once
// The plot's building: shows or hides the upper floor and the roof so that the camera can look
// into the floor where a subtask takes place. Every plot view starts with all floors shown.
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "game/flow/plot_size.h"

class House : public eng::Component {
public:
    eng::Ref<eng::GameObject> secondFloor;  // may be absent
    eng::Ref<eng::GameObject> roof;         // may be absent

    void OnEnable() override;
    void OnDisable() override;
    void OnPlotViewTransitionStart() { SetActiveFloor(SubtaskPlacement::Outdoor); }
    void SetActiveFloor(SubtaskPlacement subtaskPlacement);
};
