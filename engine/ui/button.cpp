#include "engine/ui/button.h"

#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"

namespace eng {

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && GroupStateOf(gameObject()).interactable;
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

}  // namespace eng
