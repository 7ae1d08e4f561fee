#include "engine/ui/canvas_group.h"

#include "engine/scene/game_object.h"

namespace eng {

GroupState GroupState::With(const CanvasGroup& group) const {
    if (!group.enabled()) return *this;
    return {alpha * group.alpha, interactable && group.interactable, blocksRaycasts && group.blocksRaycasts};
}

GroupState GroupState::WithGroupsOf(const GameObject& object) const {
    GroupState state = *this;
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) state = state.With(*group);
    return state;
}

GroupState GroupStateOf(const GameObject& object) {
    GroupState state;
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        state = state.WithGroupsOf(t->gameObject());
    }
    return state;
}

}  // namespace eng
