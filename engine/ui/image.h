#pragma once
// A filled shape of colour: panels, buttons, bars, stars, icons. The renderer draws the
// object's rectangle in `color` times the groups' alpha, filled from the left up to fillAmount
// of its width. A disabled Image is not drawn and takes no taps.
//
// The shapes are drawn from signed distances, so they stay crisp at any size and pixel ratio:
// a plain or rounded rectangle (cornerRadius, canvas units, at most half the shorter side), a
// circle (or pill, when the rectangle is not square), a five-pointed star, or one of the
// built-in icons, each fitted into the rectangle's shorter side. `shadow` (canvas units) casts a
// soft drop shadow of the same shape beneath it, that far down and that soft. Taps still hit the
// whole rectangle.
#include <algorithm>
#include <glm/glm.hpp>

#include "engine/core/enum_names.h"
#include "engine/scene/component.h"

namespace eng {

enum class ImageShape { Rectangle, Rounded, Circle, Star, Icon };

enum class UiIcon {
    None,
    Sponge,
    Blower,
    Hook,
    Hand,
    MagnifyingGlass,
    Gear,
    Speaker,
    Note,
    Vibration,
    Coin,
    Sparkle,
    Check,
};

class Image : public Component {
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  // RGBA, 0..1
    float fillAmount = 1.0f;                  // 0..1
    bool takesTouches = true;                 // takes the pointer (and hides what lies under it)
    ImageShape shape = ImageShape::Rectangle;
    float cornerRadius = 0.0f;   // canvas units, for Rounded
    UiIcon icon = UiIcon::None;  // for Icon
    float shadow = 0.0f;         // canvas units; 0: none

    void SetFillAmount(float value) { fillAmount = std::clamp(value, 0.0f, 1.0f); }
};

}  // namespace eng

ENG_ENUM_NAMES(eng::ImageShape, {eng::ImageShape::Rectangle, "Rectangle"},
               {eng::ImageShape::Rounded, "Rounded"}, {eng::ImageShape::Circle, "Circle"},
               {eng::ImageShape::Star, "Star"}, {eng::ImageShape::Icon, "Icon"})
ENG_ENUM_NAMES(eng::UiIcon, {eng::UiIcon::None, "None"}, {eng::UiIcon::Sponge, "Sponge"},
               {eng::UiIcon::Blower, "Blower"}, {eng::UiIcon::Hook, "Hook"}, {eng::UiIcon::Hand, "Hand"},
               {eng::UiIcon::MagnifyingGlass, "MagnifyingGlass"}, {eng::UiIcon::Gear, "Gear"},
               {eng::UiIcon::Speaker, "Speaker"}, {eng::UiIcon::Note, "Note"},
               {eng::UiIcon::Vibration, "Vibration"}, {eng::UiIcon::Coin, "Coin"},
               {eng::UiIcon::Sparkle, "Sparkle"}, {eng::UiIcon::Check, "Check"})
