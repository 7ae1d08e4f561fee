/*
 * Turns linear progress into eased progress, without keeping state. EaseValue clamps the input and
 * picks a curve. Apart from bounce, each curved family is written once as an in-curve, and Out and
 * InOut derive the other two by mirroring it.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Makes InBack dip to about -0.1 near t = 0.42 before it rises to 1.
constexpr float kBackOvershoot = 1.70158f;

// Four parabolas that meet at height 1. Since n = d * d, the first reaches 1 at t = 1/d; the
// second bottoms out at 0.75 and is back at 1 when t = 2/d, because 0.5 * 0.5 + 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// In-out from an in-curve: the first half runs it forwards, the second mirrors it.
template <typename In>
float InOut(In in, float t) {
    // With InQuad, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}

float InSine(float t) { return 1.0f - std::cos(t * kPi * 0.5f); }
float InQuad(float t) { return t * t; }
float InCubic(float t) { return t * t * t; }
float InQuart(float t) { return t * t * t * t; }
// The power alone would give 2^-10, about 0.001, at t = 0, so zero is handled apart to start
// exactly at rest.
float InExpo(float t) { return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)); }
float InBack(float t) { return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot); }
float InElastic(float t) {
    // Pins both ends, as the formula is slightly off zero at t = 0.
    if (t <= 0.0f || t >= 1.0f) return t;
    return -std::pow(2.0f, 10.0f * (t - 1.0f)) * std::sin((t - 1.075f) * (2.0f * kPi) / 0.3f);
}
// Bounce is defined from its out-curve, the reverse of the other families.
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

// Out-curves are in-curves mirrored in both axes.
template <typename In>
float Out(In in, float t) {
    return 1.0f - in(1.0f - t);
}

}  // namespace

float EaseValue(Ease ease, float t) {
    // Only the input is clamped: back and elastic results may leave 0..1.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return InSine(t);
        case Ease::OutSine:
            return Out(InSine, t);
        case Ease::InOutSine:
            return InOut(InSine, t);
        case Ease::InQuad:
            return InQuad(t);
        case Ease::OutQuad:
            return Out(InQuad, t);
        case Ease::InOutQuad:
            return InOut(InQuad, t);
        case Ease::InCubic:
            return InCubic(t);
        case Ease::OutCubic:
            return Out(InCubic, t);
        case Ease::InOutCubic:
            return InOut(InCubic, t);
        case Ease::InQuart:
            return InQuart(t);
        case Ease::OutQuart:
            return Out(InQuart, t);
        case Ease::InOutQuart:
            return InOut(InQuart, t);
        case Ease::InExpo:
            return InExpo(t);
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : Out(InExpo, t);
        case Ease::InOutExpo:
            return InOut(InExpo, t);
        case Ease::InBack:
            return InBack(t);
        case Ease::OutBack:
            return Out(InBack, t);
        case Ease::InOutBack:
            return InOut(InBack, t);
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return Out(InElastic, t);
        case Ease::InOutElastic:
            return InOut(InElastic, t);
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut(InBounce, t);
    }
    // A value matching no case behaves as Linear.
    return t;
}

}  // namespace eng
