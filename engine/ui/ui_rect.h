#pragma once
// Where a UI object sits inside its parent's rectangle.
//
// The anchors are fractions of the parent rectangle (0,0 its bottom-left corner, 1,1 its
// top-right corner). The object's rectangle spans the anchors plus sizeDelta, and its pivot
// (a fraction of its own rectangle) is placed anchoredPosition canvas units from the anchors'
// pivot point. With both anchors at one point, sizeDelta is the size:
//
//   a 300 x 120 button 200 units above the bottom centre of its parent:
//   { "type": "UiRect", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
//     "pivot": [0.5, 0.5], "anchoredPosition": [0, 200], "sizeDelta": [300, 120] }
//   a panel that fills its parent: anchorMin [0, 0], anchorMax [1, 1], sizeDelta [0, 0]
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
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // This object's rectangle inside `parent` (both in canvas units), scaled about its pivot by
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
