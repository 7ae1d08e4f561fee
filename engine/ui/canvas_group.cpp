/*
 * Folds the canvas groups on an object and its ancestors into one state, starting from full alpha
 * with both flags on.
 */
#include "engine/ui/canvas_group.h"

#include "engine/scene/scene_object.h"

namespace eng {

GroupState GroupState::With(const CanvasGroup& group) const {
    if (!group.enabled()) return *this;
    return {alpha * group.alpha, interactable && group.interactable, blocksTouches && group.blocksTouches};
}

GroupState GroupState::WithGroupsOf(const SceneObject& object) const {
    GroupState state = *this;
    object.ForEach<CanvasGroup>([&state](const CanvasGroup& group) { state = state.With(group); });
    return state;
}

GroupState GroupStateOf(const SceneObject& object) {
    GroupState state;
    // Walking upward is fine because products and ANDs ignore order: alphas 0.5 and 0.5 give 0.25
    // either way.
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        state = state.WithGroupsOf(t->object());
    }
    return state;
}

}  // namespace eng
