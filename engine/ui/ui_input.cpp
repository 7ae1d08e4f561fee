/*
 * Follows one pointer press from down to up and turns it into a button click, asking RaycastUi
 * afresh at each end.
 */
#include "engine/ui/ui_input.h"

#include "engine/scene/world.h"
#include "engine/ui/ui_raycast.h"
#include "engine/ui/ui_rect.h"

namespace eng {

bool UiInput::IsPointerOverUI() const {
    return RaycastUi(world(), world().input().pointerPosition()).overUi();
}

void UiInput::OnFrame() {
    Input& input = world().input();
    // The press is handled before the release, so a tap that begins and ends within one frame
    // still clicks.
    if (input.PointerPressed()) pressed_ = RaycastUi(world(), input.pointerPosition()).button;
    if (input.PointerReleased()) {
        // The press is cleared before Click runs the callbacks, so they find no press pending, and
        // a release elsewhere drops it too.
        const Ref<Button> pressed = pressed_;
        pressed_.Reset();
        if (pressed && RaycastUi(world(), input.pointerPosition()).button == pressed) pressed->Click();
    }
}

std::optional<glm::vec2> TappablePointOf(const World& world, const std::string& name) {
    bool inputRuns = false;
    world.ForEachInScene<UiInput>(
        [&inputRuns](const UiInput& input) { inputRuns = inputRuns || input.isLive(); });
    const SceneObject* object = FindUiObject(world, name);
    if (!inputRuns || object == nullptr) return std::nullopt;
    // FindUiObject returns only objects under a canvas, so the rectangle exists here.
    const glm::vec2 centre = ScreenRectOf(*object)->center();
    const UiHit hit = RaycastUi(world, centre);
    if (!hit.button || hit.button.get() != ButtonOf(*object)) return std::nullopt;
    return centre;
}

}  // namespace eng
