#pragma once
// Loading of the small records inside animation files (an event, a keyframe, a state, a
// transition): a JSON object whose keys each load one member. Unknown keys and missing
// required keys fail with the file and place, like every other content error.
//
// Internal to engine/anim: the FieldCodec specialisations of the animation records use it.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/field_codec.h"
#include "engine/content/load_context.h"

namespace eng::anim_detail {

struct RecordKey {
    const char* name;
    bool required;
    std::function<void(const nlohmann::json&, LoadContext&)> load;
};

// A key that loads straight into `member` with its field codec.
template <typename M>
RecordKey Key(const char* name, M& member, bool required = false) {
    return {name, required,
            [&member](const nlohmann::json& j, LoadContext& ctx) { FieldCodec<M>::Load(member, j, ctx); }};
}

// `what` names the record in messages ("an animation event").
void LoadRecord(const nlohmann::json& j, const LoadContext& ctx, const std::string& what,
                const std::vector<RecordKey>& keys);

}  // namespace eng::anim_detail
