#pragma once
// Plain records as field values: a struct that is not a component or an asset (a tool's
// settings, a camera blend, an animation key) loads from a JSON object, key by key, wherever a
// field of its type appears, alone or in a list. Unknown keys and missing required keys fail
// with the file and place, like every other content error.
//
// Two ways to describe a record, one loader (LoadRecord) under both:
//
// A list of keys, built where the record loads, for keys that need code of their own:
//
//   LoadRecord(j, ctx, "an animation event",
//              {Key("time", out.time, kRequired), Key("function", out.functionName, kRequired)});
//
// Or a record that names its fields once, next to its declaration, like ENG_ENUM_NAMES does for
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
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/content/field_codec.h"
#include "engine/content/load_context.h"

namespace eng {

struct RecordKey {
    const char* name;
    bool required;
    std::function<void(const nlohmann::json&, LoadContext&)> load;
};

inline constexpr bool kRequired = true;

// A key that loads straight into `member` with its field codec.
template <typename M>
RecordKey Key(const char* name, M& member, bool required = false) {
    return {name, required,
            [&member](const nlohmann::json& j, LoadContext& ctx) { FieldCodec<M>::Load(member, j, ctx); }};
}

// Loads the object `j` key by key; `what` names the record in messages ("an animation event").
void LoadRecord(const nlohmann::json& j, const LoadContext& ctx, const std::string& what,
                const std::vector<RecordKey>& keys);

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
        std::vector<RecordKey> keys;
        std::apply([&](const auto&... field) { (keys.push_back(Key(field.name, out.*(field.member))), ...); },
                   RecordFields<T>::fields);
        LoadRecord(j, ctx, RecordFields<T>::name, keys);
    }
};

}  // namespace eng
