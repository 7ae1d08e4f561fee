/*
 * Works out UI rectangles from the anchors and finds UI objects by name. ScreenRectOf takes the
 * chain of parents up to the outermost canvas, then lays it out downward with ChildRect, each
 * result being the parent of the next. Everything stays in canvas units until the final scaling to
 * pixels.
 */
#include "engine/ui/ui_rect.h"

#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"

namespace eng {

// A 300 x 120 button anchored at [0.5, 0] with offset [0, 200] in a 1080 x 1920 parent has its
// origin point at (540, 200) and covers (390, 140) to (690, 260). At scale 0.5 it covers (465,
// 170) to (615, 230), about the same point.
Rect UiRect::RectIn(const Rect& parent) const {
    const glm::vec2 parentSize = parent.size();
    const glm::vec2 boxLow = parent.min + parentSize * anchorLow;
    const glm::vec2 boxHigh = parent.min + parentSize * anchorHigh;
    const glm::vec2 spanned = (boxHigh - boxLow) + size;
    const glm::vec2 originPoint = boxLow + (boxHigh - boxLow) * origin + offset;
    // The object's scale grows or shrinks the rectangle about its origin (a pop-in tween of the
    // scale shows), and what lies inside it with it.
    const glm::vec3& scale = transform().localScale();
    const glm::vec2 scaled = spanned * glm::vec2(scale.x, scale.y);
    const glm::vec2 low = originPoint - scaled * origin;
    return {low, low + scaled};
}

Rect ChildRect(const SceneObject& object, const Rect& parent) {
    const UiRect* layout = object.Find<UiRect>();
    return layout != nullptr ? layout->RectIn(parent) : parent;
}

std::optional<Rect> ScreenRectOf(const SceneObject& object) {
    // The chain from the object up to the outermost canvas above it.
    std::vector<const SceneObject*> chain;
    std::size_t canvasAt = 0;
    const Canvas* canvas = nullptr;
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        chain.push_back(&t->object());
        if (const Canvas* c = t->object().Find<Canvas>()) {
            // Overwritten by each canvas further up, so the outermost one sets the size and scale.
            canvas = c;
            canvasAt = chain.size() - 1;
        }
    }
    if (canvas == nullptr) return std::nullopt;
    Rect rect{glm::vec2(0.0f), canvas->CanvasSize()};
    // Starts just below the canvas and ends at index 0, the object itself. If the object is that
    // canvas, the loop does not run and the result is the whole screen.
    for (std::size_t i = canvasAt; i-- > 0;) rect = ChildRect(*chain[i], rect);
    return rect.Scaled(canvas->ScaleFactor());
}

SceneObject* FindUiObject(const World& world, const std::string& name) {
    SceneObject* found = nullptr;
    for (SceneObject* root : world.RootObjects()) {
        root->VisitDepthFirst(false, [&](SceneObject& o) {
            if (o.name() == name && o.FindInAncestors<Canvas>() != nullptr) found = &o;
            return found == nullptr;
        });
        // Without this, a later root could replace the first match when names repeat.
        if (found != nullptr) break;
    }
    return found;
}

std::optional<glm::vec2> TapPointOf(const World& world, const std::string& name) {
    const SceneObject* object = FindUiObject(world, name);
    if (object == nullptr) return std::nullopt;
    return ScreenRectOf(*object)->center();
}

}  // namespace eng
