#pragma once
// Where a UI object sits inside its parent's rectangle.
//
// The anchors are fractions of the parent rectangle (0,0 its bottom-left corner, 1,1 its
// top-right corner). The object's rectangle spans the anchors plus size, and its origin
// (a fraction of its own rectangle) is placed offset canvas units from the anchors'
// origin point. With both anchors at one point, size is the size:
//
//   a 300 x 120 button 200 units above the bottom centre of its parent:
//   { "type": "UiRect", "anchorLow": [0.5, 0], "anchorHigh": [0.5, 0],
//     "origin": [0.5, 0.5], "offset": [0, 200], "size": [300, 120] }
//   a panel that fills its parent: anchorLow [0, 0], anchorHigh [1, 1], size [0, 0]
//
// A UI object without a UiRect fills its parent. The transform's scale and rotation do
// not affect UI rectangles.
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "engine/ui/rect.h"

namespace eng {

class SceneObject;
class World;

class UiRect : public Component {
public:
    glm::vec2 anchorLow{0.5f, 0.5f};
    glm::vec2 anchorHigh{0.5f, 0.5f};
    glm::vec2 origin{0.5f, 0.5f};
    glm::vec2 offset{0.0f, 0.0f};
    glm::vec2 size{0.0f, 0.0f};  // no area until content gives it one, or its anchors span one

    // This object's rectangle inside `parent` (both in canvas units), scaled about its origin by
    // the object's local scale.
    Rect RectIn(const Rect& parent) const;
};

// The rectangle of `object` inside `parent` (canvas units): its UiRect's, or the whole
// parent when it has none.
Rect ChildRect(const SceneObject& object, const Rect& parent);

// The object's rectangle in screen pixels, origin bottom left; empty when the object is not under
// a Canvas. Works for inactive objects too (the layout does not depend on activity).
std::optional<Rect> ScreenRectOf(const SceneObject& object);

// The first active object named `name` that lies under a canvas (hierarchy order), or nullptr.
SceneObject* FindUiObject(const World& world, const std::string& name);

// The centre of the first active object named `name` that lies under a canvas, in screen pixels:
// where a scripted tap on that object lands. Empty when there is none.
std::optional<glm::vec2> TapPointOf(const World& world, const std::string& name);

}  // namespace eng
