#pragma once
// Camera blends: how the brain moves from one live virtual camera to the next.
//
// A blend has a style (the curve of its progress) and a duration in seconds. The brain uses
// its default blend for every switch unless its custom blend list holds an entry for the pair
// of camera names (the object names of the virtual cameras); a cut, or a duration of zero or
// less, switches at once.
#include <string>
#include <tuple>
#include <vector>

#include "engine/content/asset.h"
#include "engine/content/record_codec.h"
#include "engine/core/enum_names.h"

namespace eng {

// Linear: even progress. EaseIn: starts slowly (quadratic). EaseOut: ends slowly (quadratic).
// EaseInOut: starts and ends slowly (smoothstep).
enum class BlendStyle { Cut, Linear, EaseIn, EaseOut, EaseInOut };

// Progress 0..1 of a blend of `style` at linear time fraction `t` (clamped to 0..1).
float BlendFraction(BlendStyle style, float t);

struct CameraBlendDefinition {
    BlendStyle style = BlendStyle::EaseInOut;
    float time = 2.0f;  // seconds

    bool IsCut() const { return style == BlendStyle::Cut || !(time > 0.0f); }
};

// One entry of a custom blend list: the blend for switches from the camera named `from` to the
// camera named `to`.
struct CustomBlend {
    std::string from;
    std::string to;
    BlendStyle style = BlendStyle::EaseInOut;
    float time = 2.0f;

    CameraBlendDefinition definition() const { return {style, time}; }
};

// The per-pair blends, an asset shared by whoever authors it (a brain uses it; a manager may
// rewrite entries at run time, which the brain sees at its next switch).
class CustomBlendList : public Asset {
public:
    std::vector<CustomBlend> blends;

    // The first entry for exactly this pair, or nullptr.
    const CustomBlend* Find(const std::string& from, const std::string& to) const;
};

}  // namespace eng

ENG_ENUM_NAMES(eng::BlendStyle, {eng::BlendStyle::Cut, "Cut"}, {eng::BlendStyle::Linear, "Linear"},
               {eng::BlendStyle::EaseIn, "EaseIn"}, {eng::BlendStyle::EaseOut, "EaseOut"},
               {eng::BlendStyle::EaseInOut, "EaseInOut"})

template <>
struct eng::RecordFields<eng::CameraBlendDefinition> {
    static constexpr const char* name = "CameraBlendDefinition";
    static constexpr auto fields =
        std::make_tuple(eng::RecordMember("style", &eng::CameraBlendDefinition::style),
                        eng::RecordMember("time", &eng::CameraBlendDefinition::time));
};

template <>
struct eng::RecordFields<eng::CustomBlend> {
    static constexpr const char* name = "CustomBlend";
    static constexpr auto fields = std::make_tuple(eng::RecordMember("from", &eng::CustomBlend::from),
                                                   eng::RecordMember("to", &eng::CustomBlend::to),
                                                   eng::RecordMember("style", &eng::CustomBlend::style),
                                                   eng::RecordMember("time", &eng::CustomBlend::time));
};
