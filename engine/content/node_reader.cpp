/*
 * Turns the JSON of one object node into checked C++ values, and its component entries into loaded
 * fields, refusing malformed input at the exact place it stands. CheckNodeShape vets the keys,
 * ReadNodeHeader gathers the plain properties, and ComponentList and ChildList hand back the
 * arrays for the caller to walk. For a component entry, ComponentType finds the registered type,
 * whose TypeInfo LoadComponentFields then uses to fill an instance. The code after each failed
 * check relies on Fail not returning.
 */
#include "engine/content/node_reader.h"

#include <algorithm>
#include <cmath>

#include "engine/content/field_codec.h"
#include "engine/content/layers.h"
#include "engine/content/registry.h"

namespace eng::content_detail {
namespace {

// A million metres: positions and scales beyond it are damage, not design.
constexpr float kMaxCoordinate = 1.0e6f;

// CheckNodeShape refuses a key missing from this list, so a new node property must be added here
// as well as read below.
const char* const kNodeKeys[] = {"name",      "layer",      "tag",      "active",
                                 "transform", "components", "children", "template"};

// Position [0, 2e6, 0] fails at index 1 with "beyond 1000000". The context is copied because the
// codec takes a mutable one.
glm::vec3 ReadTransformVector(const std::string& key, const nlohmann::json& value, const LoadContext& at) {
    glm::vec3 v(0.0f);
    LoadContext ctx = at;
    FieldCodec<glm::vec3>::Load(v, value, ctx);
    // Far beyond any plot, or flat: refused before physics and rendering meet it.
    for (int i = 0; i < 3; ++i) {
        // Rotation is exempt from the limit, since it holds angles rather than distances.
        if (key != "rotation" && std::abs(v[i]) > kMaxCoordinate) {
            at.At(static_cast<std::size_t>(i))
                .Fail("beyond " + std::to_string(static_cast<int>(kMaxCoordinate)));
        }
        // Only an exact zero is refused; negative scales, which mirror, pass.
        if (key == "scale" && v[i] == 0.0f)
            at.At(static_cast<std::size_t>(i)).Fail("a scale of 0 flattens the object");
    }
    return v;
}

}  // namespace

void CheckNodeShape(const nlohmann::json& node, const LoadContext& ctx) {
    if (!node.is_object()) ctx.Fail("an object node is a JSON object");
    for (const auto& [key, value] : node.items()) {
        if (std::find(std::begin(kNodeKeys), std::end(kNodeKeys), key) == std::end(kNodeKeys)) {
            ctx.At(key).Fail("unknown key '" + key + "' of an object node");
        }
    }
}

// The caller must know that "template" is present: indexing a const JSON object by an absent key
// is undefined behaviour.
std::string IncludePath(const nlohmann::json& node, const LoadContext& ctx) {
    if (!node["template"].is_string()) ctx.At("template").Fail("expected a template file name");
    std::string path = node["template"].get<std::string>();
    // The system's calls would read the name only up to its NUL: another file than the one named.
    if (path.find('\0') != std::string::npos) ctx.At("template").Fail("a file name holds no NUL character");
    return path;
}

// A property the node leaves out stays an empty optional, so the caller can tell "active": false
// from no "active" at all.
NodeHeader ReadNodeHeader(const nlohmann::json& node, const LoadContext& ctx) {
    NodeHeader header;
    if (node.contains("name")) {
        if (!node["name"].is_string()) ctx.At("name").Fail("expected a string");
        header.name = node["name"].get<std::string>();
    }
    if (node.contains("tag")) {
        if (!node["tag"].is_string()) ctx.At("tag").Fail("expected a string");
        header.tag = node["tag"].get<std::string>();
    }
    if (node.contains("layer")) {
        const auto& layer = node["layer"];
        LoadContext at = ctx.At("layer");
        if (layer.is_string()) {
            // A negative index means that no layer has this name.
            const int index = Layers::IndexOf(layer.get<std::string>());
            if (index < 0) at.Fail(Layers::UnknownLayerReason(layer.get<std::string>()));
            header.layer = index;
        } else if (layer.is_number_integer()) {
            // Read as 64 bits and narrowed only after the range check: 4294967296 would otherwise
            // wrap to layer 0. A number written as 3.0 is a float and falls to the last branch.
            // The 31 in the message is fixed text, to be kept in step with kCount.
            const auto index = layer.get<std::int64_t>();
            if (index < 0 || index >= Layers::kCount) at.Fail("layer numbers go from 0 to 31");
            header.layer = static_cast<int>(index);
        } else {
            at.Fail("expected a layer name or number");
        }
    }
    if (node.contains("active")) {
        if (!node["active"].is_boolean()) ctx.At("active").Fail("expected true or false");
        header.active = node["active"].get<bool>();
    }
    if (node.contains("transform")) {
        const auto& transform = node["transform"];
        LoadContext at = ctx.At("transform");
        if (!transform.is_object()) at.Fail("expected an object with position, rotation and scale");
        for (const auto& [key, value] : transform.items()) {
            if (key != "position" && key != "rotation" && key != "scale") {
                // Refused before the vector is read, so a misspelt key is reported as unknown
                // rather than as a bad value.
                at.At(key).Fail("unknown key '" + key + "' of a transform");
            }
            const glm::vec3 v = ReadTransformVector(key, value, at.At(key));
            if (key == "position") header.position = v;
            if (key == "rotation") header.rotation = v;
            if (key == "scale") header.scale = v;
        }
    }
    return header;
}

// The pointer leads into `node`, which must outlive it. Null means the key is absent; an empty
// array comes back as an array.
const nlohmann::json* ComponentList(const nlohmann::json& node, const LoadContext& ctx) {
    if (!node.contains("components")) return nullptr;
    const auto& components = node["components"];
    if (!components.is_array()) ctx.At("components").Fail("expected an array of components");
    return &components;
}

const nlohmann::json* ChildList(const nlohmann::json& node, const LoadContext& ctx) {
    if (!node.contains("children")) return nullptr;
    const auto& children = node["children"];
    if (!children.is_array()) ctx.At("children").Fail("expected an array of object nodes");
    return &children;
}

const TypeInfo& ComponentType(const nlohmann::json& entry, const LoadContext& ctx) {
    if (!entry.is_object()) ctx.Fail("a component is an object with a \"type\"");
    if (!entry.contains("type") || !entry["type"].is_string())
        ctx.At("type").Fail("the component's \"type\" is missing");
    const std::string typeName = entry["type"].get<std::string>();
    const TypeInfo* info = Registry::Instance().Find(typeName);
    // Assets share the registry's names with components, so a name that is found may still be the
    // wrong kind.
    if (info == nullptr || info->isAsset) ctx.At("type").Fail("unknown component type '" + typeName + "'");
    return *info;
}

// `component` must really be of the type `info` describes, because the field loaders cast to it
// unchecked.
bool LoadComponentFields(const TypeInfo& info, Component& component, const nlohmann::json& entry,
                         const LoadContext& ctx) {
    bool startsEnabled = true;
    for (const auto& [key, value] : entry.items()) {
        if (key == "type") continue;
        LoadContext at = ctx.At(key);
        // Handled before the field lookup, so a registered field called "enabled" would never be
        // loaded from here.
        if (key == "enabled") {  // every component's own switch: false builds it disabled
            if (!value.is_boolean()) at.Fail("\"enabled\" is true or false");
            startsEnabled = value.get<bool>();
            continue;
        }
        const FieldInfo* field = info.FindField(key);
        if (field == nullptr) at.Fail("unknown field '" + key + "' of " + info.name);
        field->load(component, value, at);
    }
    // Waits for the whole loop because the rule compares fields, and JSON objects iterate in key
    // order, not file order. It gets the entry's own context, not one field's.
    if (info.check) info.check(component, ctx);
    return startsEnabled;
}

}  // namespace eng::content_detail
