#pragma once
// Ease curves: map a tween's linear progress 0..1 to the eased fraction of the way from its
// start value to its end value. Out-quad is the default of every tween, as the game's content
// and code expect ("the tween library's default ease").
#include "engine/core/enum_names.h"

namespace eng {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// `t` is clamped to 0..1; the result is 0 at 0 and 1 at 1 (back and elastic overshoot between).
float EaseValue(Ease ease, float t);

}  // namespace eng

ENG_ENUM_NAMES(eng::Ease, {eng::Ease::Linear, "Linear"}, {eng::Ease::InSine, "InSine"},
               {eng::Ease::OutSine, "OutSine"}, {eng::Ease::InOutSine, "InOutSine"},
               {eng::Ease::InQuad, "InQuad"}, {eng::Ease::OutQuad, "OutQuad"},
               {eng::Ease::InOutQuad, "InOutQuad"}, {eng::Ease::InCubic, "InCubic"},
               {eng::Ease::OutCubic, "OutCubic"}, {eng::Ease::InOutCubic, "InOutCubic"},
               {eng::Ease::InQuart, "InQuart"}, {eng::Ease::OutQuart, "OutQuart"},
               {eng::Ease::InOutQuart, "InOutQuart"}, {eng::Ease::InExpo, "InExpo"},
               {eng::Ease::OutExpo, "OutExpo"}, {eng::Ease::InOutExpo, "InOutExpo"},
               {eng::Ease::InBack, "InBack"}, {eng::Ease::OutBack, "OutBack"},
               {eng::Ease::InOutBack, "InOutBack"}, {eng::Ease::InElastic, "InElastic"},
               {eng::Ease::OutElastic, "OutElastic"}, {eng::Ease::InOutElastic, "InOutElastic"},
               {eng::Ease::InBounce, "InBounce"}, {eng::Ease::OutBounce, "OutBounce"},
               {eng::Ease::InOutBounce, "InOutBounce"})
