/*
 * A click fires onClick only after the flag, liveness and the groups' state are checked afresh.
 */
#include "engine/ui/button.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"

namespace eng {

bool Button::IsInteractable() const {
    return interactable && isLive() && GroupStateOf(object()).interactable;
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Fire();
    return true;
}

}  // namespace eng
