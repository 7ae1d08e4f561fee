#pragma once
// sRGB and linear colour values. Colours are authored in sRGB (what a colour picker shows); light
// adds up in linear values, so colours are converted where they enter the lighting and the result
// is encoded back once, when it is written (see the shaders).
#include <cmath>
#include <glm/glm.hpp>

namespace eng {

inline float SrgbToLinear(float c) {
    c = glm::clamp(c, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
inline float LinearToSrgb(float c) {
    c = glm::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}
inline glm::vec3 SrgbToLinear(const glm::vec3& c) {
    return {SrgbToLinear(c.x), SrgbToLinear(c.y), SrgbToLinear(c.z)};
}
inline glm::vec3 LinearToSrgb(const glm::vec3& c) {
    return {LinearToSrgb(c.x), LinearToSrgb(c.y), LinearToSrgb(c.z)};
}

}  // namespace eng
