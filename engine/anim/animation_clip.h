#pragma once
// Animation clips: a length in seconds, whether it loops, events at set times and transform
// tracks. An asset file per clip (content/anim/):
//
//   { "type": "AnimationClip", "length": 2.0, "loop": false,
//     "events": [ { "time": 2.0, "function": "OnIdleDone" } ],
//     "tracks": [ { "path": "Hand", "property": "positionInParent",
//                   "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 2, "value": [0, 50, 0] } ] } ] }
//
// An event calls the method registered under `function` (Registry ... .Method) on every
// component of the animator's object that has one, when playback passes its time; an event
// at `length` fires when the clip ends (each loop, for a looping clip). A track moves one
// transform property of the object at `path` (relative to the animator's object; "" or "."
// is the object itself), linearly between its keys and held before the first and after the
// last; "offset" moves the object's UiRect (a track on an object without
// one does nothing). Times are seconds from the clip's start, within 0..length; keys are in time order.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/content/field_codec.h"
#include "engine/core/enum_names.h"

namespace eng {

// Transform properties, and the anchored position of a UI rectangle (x and y of the value).
enum class AnimatedProperty { PositionInParent, LocalEulerAngles, LocalScale, AnchoredPosition };

}  // namespace eng

ENG_ENUM_NAMES(eng::AnimatedProperty, {eng::AnimatedProperty::PositionInParent, "positionInParent"},
               {eng::AnimatedProperty::LocalEulerAngles, "localEulerDegrees"},
               {eng::AnimatedProperty::LocalScale, "localScale"},
               {eng::AnimatedProperty::AnchoredPosition, "offset"})

namespace eng {

class Transform;

struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;  // "function" in files
};

struct Keyframe {
    float time = 0.0f;
    glm::vec3 value{0.0f};
};

struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::PositionInParent;
    std::vector<Keyframe> keys;  // at least one, in time order

    glm::vec3 Evaluate(float time) const;
    void Apply(Transform& target, float time) const;
};

class AnimationClip : public Asset {
public:
    float length = 1.0f;
    bool loop = false;
    std::vector<AnimationEvent> events;  // in time order once loaded
    std::vector<AnimationTrack> tracks;

    void OnLoaded(const LoadContext& file) override;
};

template <>
struct FieldCodec<AnimationEvent> {
    static void Load(AnimationEvent& out, const nlohmann::json& j, LoadContext& ctx);
};
template <>
struct FieldCodec<Keyframe> {
    static void Load(Keyframe& out, const nlohmann::json& j, LoadContext& ctx);
};
template <>
struct FieldCodec<AnimationTrack> {
    static void Load(AnimationTrack& out, const nlohmann::json& j, LoadContext& ctx);
};

}  // namespace eng
