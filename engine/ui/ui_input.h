#pragma once
// The UI input dispatcher: turns the pointer into button clicks. One per scene.
//
// On pointer down it asks RaycastUi (ui_raycast.h) for the button under the pointer and
// remembers it as pressed; on pointer up it clicks that button if the pointer is still over it
// and it is still interactable. Moving off a button before release cancels the click.
//
// Disabling the component stops all UI input: no press is taken, and a press in progress is
// dropped (the panel system's input lock does this for a moment after each tap).
//
// IsPointerOverUI() tells whether the pointer lies over a UI element this frame, so that game
// input (dragging a tool) can leave UI taps alone. It answers from the layout, also while the
// dispatcher is disabled: a tap on a locked button is still a tap on the UI.
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/button.h"

namespace eng {

class UiInput : public Component {
public:
    bool IsPointerOverUI() const;
    // The button pressed and not yet released, if any.
    const Ref<Button>& pressedButton() const { return pressed_; }

    void OnFrame() override;
    void OnDisabled() override { pressed_.Reset(); }

private:
    Ref<Button> pressed_;
};

// Where a tap on the first active UI object named `name` would click its button now: the centre
// of its rectangle, when an enabled dispatcher exists and the topmost element there gives the
// press to the object's button (on the object or above it, for a label inside a button). Empty
// otherwise: hidden, covered, not interactable, or input locked. For scripted and automatic
// players, which should tap only what a person could.
std::optional<glm::vec2> TappablePointOf(const World& world, const std::string& name);

}  // namespace eng
