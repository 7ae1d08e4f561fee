#pragma once
// Plain records as field values: a struct that is not a component or an asset (a tool's
// settings, a camera blend) loads from a JSON object, field by field, wherever a field of its
// type appears, alone or in a list.
//
// A record names its fields once, next to its declaration, like ENG_ENUM_NAMES does for
// enumerations:
//
//   struct ToolInfo { ToolType ToolType{}; Ref<Transform> ToolTR; float moveSpeed = 15; };
//   template <>
//   struct eng::RecordFields<ToolInfo> {
//       static constexpr const char* name = "ToolInfo";
//       static constexpr auto fields = std::make_tuple(eng::RecordMember("ToolType", &ToolInfo::ToolType),
//                                                      eng::RecordMember("ToolTR", &ToolInfo::ToolTR),
//                                                      eng::RecordMember("moveSpeed", &ToolInfo::moveSpeed));
//   };
//
// Keys left out keep the record's defaults; an unknown key is refused with the file, the place
// and the record's name. Every field type of field_codec.h loads inside a record, scene
// references included (they resolve once the whole tree is built, like a component's).
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/content/field_codec.h"

namespace eng {

// Specialised for each record type; the primary template marks a type that is not one.
template <typename T>
struct RecordFields {};

template <typename T, typename = void>
inline constexpr bool kIsRecord = false;
template <typename T>
inline constexpr bool kIsRecord<T, std::void_t<decltype(RecordFields<T>::fields)>> = true;

template <typename Owner, typename M>
struct RecordField {
    const char* name;
    M Owner::*member;
};

template <typename Owner, typename M>
constexpr RecordField<Owner, M> RecordMember(const char* name, M Owner::*member) {
    return {name, member};
}

template <typename T>
struct FieldCodec<T, std::enable_if_t<kIsRecord<T>>> {
    static void Load(T& out, const nlohmann::json& j, LoadContext& ctx) {
        const std::string recordName = RecordFields<T>::name;
        if (!j.is_object()) ctx.Fail("expected an object (" + recordName + "), found " + JsonTypeName(j));
        // Named copies, not structured bindings: lambdas cannot capture those in clang 14.
        for (auto item = j.begin(); item != j.end(); ++item) {
            const std::string key = item.key();
            const nlohmann::json& value = item.value();
            LoadContext at = ctx.At(key);
            const bool known = std::apply(
                [&](const auto&... field) { return (LoadIfNamed(out, field, key, value, at) || ...); },
                RecordFields<T>::fields);
            if (!known) at.Fail("unknown field '" + key + "' of " + recordName);
        }
    }

private:
    template <typename Owner, typename M>
    static bool LoadIfNamed(T& out, const RecordField<Owner, M>& field, const std::string& key,
                            const nlohmann::json& value, LoadContext& at) {
        if (key != field.name) return false;
        FieldCodec<M>::Load(out.*(field.member), value, at);
        return true;
    }
};

}  // namespace eng
