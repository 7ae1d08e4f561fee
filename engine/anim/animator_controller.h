#pragma once
// Animator controllers: the parameters and the state machine an Animator plays. An asset file
// per controller (content/anim/):
//
//   { "type": "AnimatorController",
//     "parameters": [ { "name": "TutorialId", "type": "Int", "default": -1 },
//                     { "name": "Move", "type": "Bool" } ],
//     "defaultState": "Idle",
//     "states": [ { "name": "Idle", "clip": "anim/idle.json" },
//                 { "name": "Walk", "clip": "anim/walk.json", "speed": 1.5 } ],
//     "transitions": [ { "from": "*", "to": "Walk",
//                        "conditions": [ { "parameter": "Move", "mode": "True" } ] },
//                      { "from": "Walk", "to": "Idle", "exitTime": 1.0 } ] }
//
// Parameter types: Int, Float, Bool, Signal (a bool that a transition using it clears).
// Condition modes: True / False (Bool; Signal takes True only), Greater / Less (Int, Float),
// Equals / NotEquals (Int); "value" is the number compared with. A transition may fire when
// all its conditions hold and, with "exitTime", once the state's normalised time (elapsed
// clip time over clip length, growing past 1 while a clip loops) has reached it; it needs
// conditions, an exit time or both. "from": "*" is any state; such a transition never
// re-enters the state playing. The default state is the first one unless "defaultState" names
// another; a state without "clip" plays nothing and counts as finished at once.
//
// Every name is checked when the file loads: a transition to an unknown state, a condition on
// an unknown parameter or a mode its parameter's type does not have refuses the file.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/content/asset.h"
#include "engine/content/field_codec.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"

namespace eng {

enum class AnimatorParameterType { Int, Float, Bool, Signal };
enum class AnimatorConditionMode { True, False, Greater, Less, Equals, NotEquals };

}  // namespace eng

ENG_ENUM_NAMES(eng::AnimatorParameterType, {eng::AnimatorParameterType::Int, "Int"},
               {eng::AnimatorParameterType::Float, "Float"}, {eng::AnimatorParameterType::Bool, "Bool"},
               {eng::AnimatorParameterType::Signal, "Signal"})
ENG_ENUM_NAMES(eng::AnimatorConditionMode, {eng::AnimatorConditionMode::True, "True"},
               {eng::AnimatorConditionMode::False, "False"}, {eng::AnimatorConditionMode::Greater, "Greater"},
               {eng::AnimatorConditionMode::Less, "Less"}, {eng::AnimatorConditionMode::Equals, "Equals"},
               {eng::AnimatorConditionMode::NotEquals, "NotEquals"})

namespace eng {

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    // The starting value: a number for Int and Float, true or false for Bool; Signal starts
    // unset. Kept as JSON until the type is known (fields load in any order).
    nlohmann::json defaultValue;

    float defaultFloat() const;
    int defaultInt() const;
    bool defaultBool() const;
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::True;
    float value = 0.0f;
    int parameterIndex = -1;  // resolved when the file loads
};

struct AnimatorState {
    std::string name;
    Ref<AnimationClip> clip;  // may be empty
    float speed = 1.0f;
};

struct AnimatorTransition {
    static constexpr const char* kAnyState = "*";

    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0.0f;
    int fromIndex = -1;  // -1: any state; resolved when the file loads
    int toIndex = -1;
};

class AnimatorController : public Asset {
public:
    std::vector<AnimatorParameter> parameters;
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    int FindParameter(const std::string& name) const;             // -1 when absent
    int FindState(const std::string& name) const;                 // -1 when absent
    int defaultStateIndex() const { return defaultStateIndex_; }  // -1 without states

    void OnLoaded(const LoadContext& file) override;

private:
    int defaultStateIndex_ = -1;
};

template <>
struct FieldCodec<AnimatorParameter> {
    static void Load(AnimatorParameter& out, const nlohmann::json& j, LoadContext& ctx);
};
template <>
struct FieldCodec<AnimatorCondition> {
    static void Load(AnimatorCondition& out, const nlohmann::json& j, LoadContext& ctx);
};
template <>
struct FieldCodec<AnimatorState> {
    static void Load(AnimatorState& out, const nlohmann::json& j, LoadContext& ctx);
};
template <>
struct FieldCodec<AnimatorTransition> {
    static void Load(AnimatorTransition& out, const nlohmann::json& j, LoadContext& ctx);
};

}  // namespace eng
