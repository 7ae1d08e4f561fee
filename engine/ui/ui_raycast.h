#pragma once
// Which UI element lies under a screen point.
//
// The pointer hits the topmost element (in drawing order, ui_tree.h) whose rectangle holds the
// point, whose canvas groups all block raycasts, and that takes the pointer: an enabled Image or
// Text with takesTouches set, or an enabled Button. That element alone decides: the button it
// belongs to (the nearest enabled Button on it or above it) receives the press if it is
// interactable; otherwise the press goes nowhere. So a panel in front of a button shields it,
// also while the panel fades out and is no longer interactable.
#include <glm/glm.hpp>

#include "engine/core/ref.h"

namespace eng {

class Button;
class SceneObject;
class World;

struct UiHit {
    Ref<SceneObject> object;  // empty when the point is over no UI element
    Ref<Button> button;       // the interactable button that the hit gives the press to, if any

    bool overUi() const { return static_cast<bool>(object); }
};

UiHit RaycastUi(const World& world, glm::vec2 screenPoint);

// The button that presses on `object` go to: the nearest active, enabled Button on it or above it.
Button* ButtonOf(const SceneObject& object);

}  // namespace eng
