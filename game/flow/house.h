#pragma once
// The plot's building: shows or hides the upper floor and the roof so that the camera can look
// into the floor where a subtask takes place. Every plot view starts with all floors shown.
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "game/core/plot_size.h"
#include "game/core/subscription.h"

class House : public eng::Component {
public:
    eng::Ref<eng::SceneObject> secondFloor;  // may be absent
    eng::Ref<eng::SceneObject> roof;         // may be absent

    void OnEnabled() override;
    void OnPlotViewTransitionStart() { SetActiveFloor(SubtaskPlacement::Outdoor); }
    void SetActiveFloor(SubtaskPlacement subtaskPlacement);

private:
    Subscription subscription_{*this};  // its bus listeners, while enabled
};
