#pragma once
// Payload values as JSON, for the broadcast trace (BroadcastTrace, broadcast_trace.h).
//
// TraceValue(v) knows the plain payloads: bool, integers, floating point, text, glm vectors,
// enumerations (by member name when they declare ENG_ENUM_NAMES, else by number) and weak
// references to scene things (by their object's name). Any other type gets its form from a
// free function found by argument-dependent lookup, declared next to the type:
//
//   nlohmann::json TraceArg(const SubtaskIdentifier& subtask);
//
// A TraceArg also wins over the built-in forms, so a type can choose how it is traced.
#include <concepts>
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"

namespace trace_value_detail {

template <typename T>
inline constexpr bool kDependentFalse = false;

template <typename T>
struct IsRef : std::false_type {};
template <typename U>
struct IsRef<eng::Ref<U>> : std::true_type {};

template <typename T>
struct IsGlmVec : std::false_type {};
template <glm::length_t L, typename T, glm::qualifier Q>
struct IsGlmVec<glm::vec<L, T, Q>> : std::true_type {};

// Unqualified on purpose: the call is resolved by argument-dependent lookup where TraceValue
// is instantiated, so a TraceArg declared after this header is still found.
template <typename T>
concept HasTraceArg = requires(const T& value) {
    { TraceArg(value) } -> std::convertible_to<nlohmann::json>;
};

// A float as the double whose shortest text equals the float's shortest text, so 0.7f is traced
// as 0.7 rather than 0.699999988079071. A JSON value whose number type is float writes the
// fewest digits that read back as that float; parsing that text gives the double. Both steps
// are locale-independent, and this runs only while a trace is recorded.
inline nlohmann::json ShortestFloat(float value) {
    using FloatJson =
        nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;
    return nlohmann::json::parse(FloatJson(value).dump());
}

}  // namespace trace_value_detail

template <typename T>
nlohmann::json TraceValue(const T& value) {
    if constexpr (trace_value_detail::HasTraceArg<T>) {
        return TraceArg(value);
    } else if constexpr (std::is_integral_v<T>) {
        return value;  // bool stays a JSON boolean
    } else if constexpr (std::is_same_v<T, float>) {
        return trace_value_detail::ShortestFloat(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<double>(value);
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (eng::kHasEnumNames<T>) {
            return eng::EnumName(value);
        } else {
            return static_cast<std::underlying_type_t<T>>(value);
        }
    } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
        if (value == nullptr) return nullptr;
        return std::string(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (trace_value_detail::IsRef<T>::value) {
        // Scene things by their object's name; null when empty or destroyed.
        const auto* target = value.get();
        if (target == nullptr) return nullptr;
        if constexpr (requires { target->object().name(); }) {
            return target->object().name();
        } else if constexpr (requires { target->name(); }) {
            return target->name();
        } else {
            return true;
        }
    } else if constexpr (trace_value_detail::IsGlmVec<T>::value) {
        nlohmann::json components = nlohmann::json::array();
        for (glm::length_t i = 0; i < T::length(); ++i) components.push_back(TraceValue(value[i]));
        return components;
    } else {
        static_assert(trace_value_detail::kDependentFalse<T>,
                      "TraceValue: this type has no trace form; declare `nlohmann::json TraceArg(const T&)` "
                      "in the type's namespace, next to the type");
    }
}
