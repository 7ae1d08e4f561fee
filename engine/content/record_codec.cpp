/*
 * Loads a record by matching each JSON key against the given list, then looks for required keys
 * that did not appear.
 */
#include "engine/content/record_codec.h"

#include <algorithm>

namespace eng {

void LoadRecord(const nlohmann::json& j, const LoadContext& ctx, const std::string& what,
                const std::vector<RecordKey>& keys) {
    if (!j.is_object()) ctx.Fail("expected " + what + " (a JSON object), found " + JsonTypeName(j));
    for (const auto& item : j.items()) {
        // By value: clang 14 cannot capture a structured binding in the lambda.
        const std::string name = item.key();
        auto key = std::find_if(keys.begin(), keys.end(), [&](const RecordKey& k) { return name == k.name; });
        LoadContext at = ctx.At(name);
        if (key == keys.end()) at.Fail("unknown key '" + name + "' of " + what);
        key->load(item.value(), at);
    }
    // Done last, so an unknown key or bad value is reported before a missing key; a key set to
    // null counts as present.
    for (const auto& key : keys) {
        if (key.required && !j.contains(key.name)) ctx.Fail(what + " needs \"" + key.name + "\"");
    }
}

}  // namespace eng
