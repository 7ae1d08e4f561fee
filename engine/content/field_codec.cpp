/*
 * Words the error messages of the field codecs and checks that a named template file is there.
 */
#include "engine/content/field_codec.h"

#include "engine/content/registry.h"

namespace eng {

// Scalars are quoted with their value, so 3.5 gives "the number 3.5"; arrays and objects are named
// by kind alone, which keeps messages short.
std::string JsonTypeName(const nlohmann::json& value) {
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    if (value.is_number_integer()) return "the number " + value.dump();
    if (value.is_number()) return "the number " + value.dump();
    if (value.is_string()) return "the string \"" + value.get<std::string>() + "\"";
    if (value.is_null()) return "null";
    if (value.is_array()) return "an array";
    return "an object";
}

std::string RegisteredTypeNameOf(const std::type_info& type) { return Registry::Instance().TypeNameOf(type); }

void CheckTemplateExists(const std::string& path, const LoadContext& ctx) {
    Resources::FullPath(path, ctx);  // rejects paths outside the content folder
    if (!Resources::Exists(path)) ctx.Fail("template file '" + path + "' does not exist");
}

}  // namespace eng
