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
};

}  // namespace eng

ENG_ENUM_NAMES(eng::TextAlignment, {eng::TextAlignment::UpperLeft, "UpperLeft"},
               {eng::TextAlignment::UpperCenter, "UpperCenter"},
               {eng::TextAlignment::UpperRight, "UpperRight"}, {eng::TextAlignment::MiddleLeft, "MiddleLeft"},
               {eng::TextAlignment::MiddleCenter, "MiddleCenter"},
               {eng::TextAlignment::MiddleRight, "MiddleRight"}, {eng::TextAlignment::LowerLeft, "LowerLeft"},
               {eng::TextAlignment::LowerCenter, "LowerCenter"},
               {eng::TextAlignment::LowerRight, "LowerRight"})
