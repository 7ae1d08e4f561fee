/*
 * Fills an animator's state machine from JSON, checks it and turns its names into indices. The
 * record codecs at the end load one parameter, condition, state or transition each and cannot see
 * the others. OnLoaded then goes over the whole controller, taking parameters and states before
 * transitions, because transitions and conditions are resolved against those two lists. The
 * resolved indices are positions in the vectors, so they hold only while the order of parameters
 * and states stays as it was at that point.
 */
#include "engine/anim/animator_controller.h"

#include <cmath>

#include "engine/content/record_codec.h"

namespace eng {

namespace {

// OnLoaded holds each condition to this table. A pairing added here has to be added to ModesOf as
// well, since that text tells the content author which modes are taken. Equals and NotEquals pass
// for Int alone, and the whole-number check in OnLoaded relies on that.
bool ModeFits(AnimatorParameterType type, AnimatorConditionMode mode) {
    using M = AnimatorConditionMode;
    switch (type) {
        case AnimatorParameterType::Bool:
            return mode == M::True || mode == M::False;
        case AnimatorParameterType::Signal:
            return mode == M::True;
        case AnimatorParameterType::Float:
            return mode == M::Greater || mode == M::Less;
        case AnimatorParameterType::Int:
            return mode == M::Greater || mode == M::Less || mode == M::Equals || mode == M::NotEquals;
    }
    return false;
}

const char* ModesOf(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool:
            return "True, False";
        case AnimatorParameterType::Signal:
            return "True";
        case AnimatorParameterType::Float:
            return "Greater, Less";
        case AnimatorParameterType::Int:
            return "Greater, Less, Equals, NotEquals";
    }
    return "";
}

// Runs from OnLoaded rather than from the codec, because "default" may be read before "type". Null
// means the key was absent: the codec turns away an explicit null.
void CheckDefault(const AnimatorParameter& p, const LoadContext& at) {
    const nlohmann::json& d = p.defaultValue;
    if (d.is_null()) return;
    switch (p.type) {
        case AnimatorParameterType::Int:
            // A JSON number written with a fraction counts as floating point, so 1.0 is refused
            // for an Int while 1 passes. A Float takes both.
            if (!d.is_number_integer()) at.Fail("the default of an Int parameter is a whole number");
            break;
        case AnimatorParameterType::Float:
            if (!d.is_number()) at.Fail("the default of a Float parameter is a number");
            break;
        case AnimatorParameterType::Bool:
            if (!d.is_boolean()) at.Fail("the default of a Bool parameter is true or false");
            break;
        case AnimatorParameterType::Signal:
            // Any default reaching this case is refused, even false.
            at.Fail("a Signal starts unset and takes no default");
    }
}

}  // namespace

// The type test comes first because get throws on a JSON value of the wrong kind. An absent
// default is null and gives 0, as it gives 0 and false in the two getters below.
float AnimatorParameter::defaultFloat() const {
    return defaultValue.is_number() ? defaultValue.get<float>() : 0.0f;
}

int AnimatorParameter::defaultInt() const {
    return defaultValue.is_number_integer() ? defaultValue.get<int>() : 0;
}

bool AnimatorParameter::defaultBool() const { return defaultValue.is_boolean() && defaultValue.get<bool>(); }

// Returns the first match, which the duplicate check in OnLoaded depends on.
int AnimatorController::FindParameter(const std::string& name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindState(const std::string& name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

void AnimatorController::OnLoaded(const LoadContext& file) {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const LoadContext at = file.At("parameters").At(i);
        if (parameters[i].name.empty()) at.At("name").Fail("a parameter needs a name");
        // A repeated name finds its earlier holder: with "Move" at 0 and again at 2, the lookup
        // for 2 returns 0 and the load fails. Names are therefore unique once loading succeeds.
        if (FindParameter(parameters[i].name) != static_cast<int>(i))
            at.At("name").Fail("a second parameter named '" + parameters[i].name + "'");
        CheckDefault(parameters[i], at.At("default"));
    }
    for (std::size_t i = 0; i < states.size(); ++i) {
        const LoadContext at = file.At("states").At(i);
        if (states[i].name.empty()) at.At("name").Fail("a state needs a name");
        if (states[i].name == AnimatorTransition::kAnyState)
            at.At("name").Fail("'*' stands for any state and cannot name one");
        if (FindState(states[i].name) != static_cast<int>(i))
            at.At("name").Fail("a second state named '" + states[i].name + "'");
        if (states[i].speed < 0.0f) at.At("speed").Fail("a state's speed is 0 or more");
    }
    // The first state is the default, or -1 when there are none. A defaultState that is named must
    // exist, so naming one in a controller without states fails too.
    defaultStateIndex_ = states.empty() ? -1 : 0;
    if (!defaultState.empty()) {
        defaultStateIndex_ = FindState(defaultState);
        if (defaultStateIndex_ < 0) file.At("defaultState").Fail("no state named '" + defaultState + "'");
    }
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        AnimatorTransition& t = transitions[i];
        const LoadContext at = file.At("transitions").At(i);
        // -1 stands both for any state and for a name not found, so the next test looks at the
        // name again to tell them apart.
        t.fromIndex = t.from == AnimatorTransition::kAnyState ? -1 : FindState(t.from);
        if (t.from != AnimatorTransition::kAnyState && t.fromIndex < 0)
            at.At("from").Fail("no state named '" + t.from + "' (\"*\" is any state)");
        // "*" is no valid target: no state may bear that name, so the lookup fails and the file is
        // refused.
        t.toIndex = FindState(t.to);
        if (t.toIndex < 0) at.At("to").Fail("no state named '" + t.to + "'");
        if (t.conditions.empty() && !t.hasExitTime)
            at.Fail("a transition needs conditions, an exit time or both");
        if (t.hasExitTime && t.exitTime < 0.0f) at.At("exitTime").Fail("an exit time is 0 or more");
        for (std::size_t c = 0; c < t.conditions.size(); ++c) {
            AnimatorCondition& condition = t.conditions[c];
            const LoadContext cAt = at.At("conditions").At(c);
            condition.parameterIndex = FindParameter(condition.parameter);
            if (condition.parameterIndex < 0)
                cAt.At("parameter").Fail("no parameter named '" + condition.parameter + "'");
            // Uses the index just resolved, so the Fail above must not return: -1 cast to size_t
            // would read far outside the vector.
            const AnimatorParameterType type =
                parameters[static_cast<std::size_t>(condition.parameterIndex)].type;
            if (!ModeFits(type, condition.mode)) {
                cAt.At("mode").Fail("a " + EnumName(type) + " parameter takes " + ModesOf(type));
            }
            const bool exact = condition.mode == AnimatorConditionMode::Equals ||
                               condition.mode == AnimatorConditionMode::NotEquals;
            // Only Int parameters get here with an exact mode. An Equals value of 2.5 has floor 2
            // and is refused, while -1 equals its own floor and passes. Greater and Less may use
            // fractions, even on an Int.
            if (exact && std::floor(condition.value) != condition.value)
                cAt.At("value").Fail("an Int parameter is compared with a whole number");
        }
    }
}

void FieldCodec<AnimatorParameter>::Load(AnimatorParameter& out, const nlohmann::json& j, LoadContext& ctx) {
    LoadRecord(j, ctx, "a parameter",
               {Key("name", out.name, kRequired),
                Key("type", out.type, kRequired),
                {"default", false, [&out](const nlohmann::json& value, LoadContext& at) {
                     // Only the broad kind of value is checked here; whether it suits the
                     // parameter's type waits for CheckDefault.
                     if (!value.is_number() && !value.is_boolean())
                         at.Fail("expected a number or true or false, found " + JsonTypeName(value));
                     out.defaultValue = value;
                 }}});
}

void FieldCodec<AnimatorCondition>::Load(AnimatorCondition& out, const nlohmann::json& j, LoadContext& ctx) {
    LoadRecord(j, ctx, "a condition",
               {Key("parameter", out.parameter, kRequired), Key("mode", out.mode, kRequired),
                Key("value", out.value)});
}

void FieldCodec<AnimatorState>::Load(AnimatorState& out, const nlohmann::json& j, LoadContext& ctx) {
    LoadRecord(j, ctx, "a state",
               {Key("name", out.name, kRequired), Key("clip", out.clip), Key("speed", out.speed)});
}

void FieldCodec<AnimatorTransition>::Load(AnimatorTransition& out, const nlohmann::json& j,
                                          LoadContext& ctx) {
    LoadRecord(j, ctx, "a transition",
               {Key("from", out.from, kRequired),
                Key("to", out.to, kRequired),
                Key("conditions", out.conditions),
                {"exitTime", false, [&out](const nlohmann::json& value, LoadContext& at) {
                     FieldCodec<float>::Load(out.exitTime, value, at);
                     // The presence of the key is recorded apart from its value, so "exitTime": 0
                     // is an exit time and can stand without conditions.
                     out.hasExitTime = true;
                 }}});
}

}  // namespace eng
