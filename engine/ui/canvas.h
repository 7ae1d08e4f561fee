#pragma once
// The UI's screen-space canvas.
//
// Every UI object lies under an object with a Canvas. The canvas is laid out in "canvas units"
// on a reference resolution (a 1080 x 1920 portrait phone by default) and scaled to the world's
// screen: the scale factor blends the width ratio and the height ratio in log space by
// heightWeight (0 follows the width, 1 the height), so a layout keeps its proportions on
// screens of other sizes. The canvas covers the whole screen, origin bottom left.
//
// A disabled Canvas component hides its whole subtree: nothing under it is drawn or receives
// the pointer. Canvases are drawn in ascending sortOrder (equal orders in hierarchy order), so
// a higher sortOrder is on top. A canvas under another canvas only brings its own sortOrder to
// its subtree; its rectangle and scale come from the outer canvas.
#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/ui/rect.h"

namespace eng {

class Canvas : public Component {
public:
    int sortOrder = 0;
    glm::vec2 designSize{1080.0f, 1920.0f};
    float heightWeight = 0.5f;

    // Screen pixels per canvas unit; 1 when the reference resolution is not positive (logged once
    // when the canvas wakes).
    float ScaleFactor() const;
    // The canvas's extent in canvas units: the screen divided by the scale factor.
    glm::vec2 CanvasSize() const;
    // The outermost canvas above this one (itself when it is the outermost).
    const Canvas& RootCanvas() const;

    void OnCreate() override;
};

}  // namespace eng
