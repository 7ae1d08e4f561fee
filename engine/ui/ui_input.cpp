#include "engine/ui/ui_input.h"

#include "engine/scene/world.h"
#include "engine/ui/ui_raycast.h"

namespace eng {

bool UiInput::IsPointerOverUI() const {
    return RaycastUi(world(), world().input().pointerPosition()).overUi();
}

void UiInput::Update() {
    Input& input = world().input();
    if (input.GetPointerDown()) pressed_ = RaycastUi(world(), input.pointerPosition()).button;
    if (input.GetPointerUp()) {
        const Ref<Button> pressed = pressed_;
        pressed_.Reset();
        if (pressed && RaycastUi(world(), input.pointerPosition()).button == pressed) pressed->Click();
    }
}

}  // namespace eng
