#pragma once
// A filled rectangle of colour: panels, buttons, bars. The renderer draws the object's
// rectangle in `color` times the groups' alpha, filled from the left up to fillAmount of its
// width. A disabled Image is not drawn and takes no taps.
#include <algorithm>
#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace eng {

class Image : public Component {
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  // RGBA, 0..1
    float fillAmount = 1.0f;                  // 0..1
    bool takesTouches = true;                 // takes the pointer (and hides what lies under it)

    void SetFillAmount(float value) { fillAmount = std::clamp(value, 0.0f, 1.0f); }
};

}  // namespace eng
