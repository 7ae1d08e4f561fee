#pragma once
// A text label. The renderer lays the text out in the object's rectangle by `alignment`.
// Labels do not take the pointer unless takesTouches is set, so a caption on a button never
// stands in the button's way.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/enum_names.h"
#include "engine/scene/component.h"

namespace eng {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Component {
public:
    std::string text;
    int fontSize = 48;  // canvas units
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool takesTouches = false;
    // An outline round every letter, `outline` canvas units wide (0: none), so that a label
    // standing over the scene reads against whatever lies behind it.
    float outline = 0.0f;
    glm::vec4 outlineColor{0.08f, 0.09f, 0.14f, 0.9f};
    bool bold = false;  // the heavier face, for titles and numbers
};

}  // namespace eng

ENG_ENUM_NAMES(eng::TextAlignment, {eng::TextAlignment::UpperLeft, "UpperLeft"},
               {eng::TextAlignment::UpperCenter, "UpperCenter"},
               {eng::TextAlignment::UpperRight, "UpperRight"}, {eng::TextAlignment::MiddleLeft, "MiddleLeft"},
               {eng::TextAlignment::MiddleCenter, "MiddleCenter"},
               {eng::TextAlignment::MiddleRight, "MiddleRight"}, {eng::TextAlignment::LowerLeft, "LowerLeft"},
               {eng::TextAlignment::LowerCenter, "LowerCenter"},
               {eng::TextAlignment::LowerRight, "LowerRight"})
