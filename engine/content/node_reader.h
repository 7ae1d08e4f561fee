#pragma once
// Reading one object node of a template or scene file: the part that building a tree
// (TemplateBuilder) and checking it without building (ContentCheck) share, so that both refuse
// the same things with the same words. Internal to engine/content.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/content/load_context.h"

namespace eng {

class Component;
struct TypeInfo;

namespace content_detail {

// The node is an object and every key of it is one an object node may have.
void CheckNodeShape(const nlohmann::json& node, const LoadContext& ctx);
// The file an include node ("template") names; fails on a non-string.
std::string IncludePath(const nlohmann::json& node, const LoadContext& ctx);

// What a node says of its object besides components and children, read and checked.
struct NodeHeader {
    std::optional<std::string> name;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<glm::vec3> position;
    std::optional<glm::vec3> rotation;  // Euler degrees
    std::optional<glm::vec3> scale;
};
NodeHeader ReadNodeHeader(const nlohmann::json& node, const LoadContext& ctx);

// The "components" array and the "children" array of a node (null when absent); fail when not
// arrays.
const nlohmann::json* ComponentList(const nlohmann::json& node, const LoadContext& ctx);
const nlohmann::json* ChildList(const nlohmann::json& node, const LoadContext& ctx);

// The registered component type a component entry names.
const TypeInfo& ComponentType(const nlohmann::json& entry, const LoadContext& ctx);
// Loads the entry's fields into `component` (of that type); returns its "enabled" switch.
bool LoadComponentFields(const TypeInfo& info, Component& component, const nlohmann::json& entry,
                         const LoadContext& ctx);

}  // namespace content_detail
}  // namespace eng
