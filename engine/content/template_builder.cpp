#include "engine/content/template_builder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/content/layers.h"
#include "engine/content/registry.h"
#include "engine/content/resources.h"

namespace eng {
namespace {

// A million metres: positions and scales beyond it are damage, not design.
constexpr float kMaxCoordinate = 1.0e6f;

const char* const kNodeKeys[] = {"name",      "layer",      "tag",      "active",
                                 "transform", "components", "children", "template"};

SceneObject* ResolveUnder(SceneObject* root, const std::string& path) {
    if (root == nullptr) return nullptr;
    if (path == "." || path.empty()) return root;
    Transform* found = root->transform().Find(path);
    return found != nullptr ? &found->object() : nullptr;
}

}  // namespace

BuiltTree TemplateBuilder::BuildTemplate(const std::string& path) {
    includeStack_.push_back(path);
    const nlohmann::json& node = Resources::ReadJson(path);
    SceneObject& root = BuildNode(node, LoadContext{path, "", nullptr, nullptr}, nullptr, nullptr);
    includeStack_.pop_back();
    RunDeferred();
    BuiltTree tree;
    tree.root = &root;
    tree.objects = std::move(objects_);
    return tree;
}

BuiltScene TemplateBuilder::BuildScene(const std::string& path) {
    const nlohmann::json& scene = Resources::ReadJson(path);
    LoadContext ctx{path, "", nullptr, nullptr};
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
        ctx.Fail("a scene file is an object with an \"objects\" array");
    }
    for (const auto& [key, value] : scene.items()) {
        if (key != "objects") ctx.At(key).Fail("unknown key '" + key + "' of a scene file");
    }
    std::vector<SceneObject*> roots;
    sceneResolver_ = [&roots](const std::string& refPath) -> SceneObject* {
        const std::size_t slash = refPath.find('/');
        const std::string head = refPath.substr(0, slash);
        for (SceneObject* root : roots) {
            if (root->name() != head) continue;
            if (slash == std::string::npos) return root;
            if (SceneObject* found = ResolveUnder(root, refPath.substr(slash + 1))) return found;
        }
        return nullptr;
    };
    includeStack_.push_back(path);
    const auto& nodes = scene["objects"];
    std::vector<std::size_t> rootStarts;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        rootStarts.push_back(objects_.size());
        roots.push_back(&BuildNode(nodes[i], ctx.At("objects").At(i), nullptr, nullptr));
    }
    includeStack_.pop_back();
    RunDeferred();
    sceneResolver_ = nullptr;

    BuiltScene built;
    for (std::size_t i = 0; i < roots.size(); ++i) {
        const std::size_t end = i + 1 < rootStarts.size() ? rootStarts[i + 1] : objects_.size();
        BuiltTree tree;
        tree.root = roots[i];
        for (std::size_t k = rootStarts[i]; k < end; ++k) tree.objects.push_back(std::move(objects_[k]));
        built.roots.push_back(std::move(tree));
    }
    objects_.clear();
    return built;
}

SceneObject& TemplateBuilder::BuildNode(const nlohmann::json& node, const LoadContext& ctx, Transform* parent,
                                        SceneObject* fileRoot) {
    if (!node.is_object()) ctx.Fail("an object node is a JSON object");
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(++d) {}
        ~DepthGuard() { --depth; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
    } guard(depth_);
    if (depth_ > kMaxDepth) ctx.Fail("objects nest more than " + std::to_string(kMaxDepth) + " deep");
    for (const auto& [key, value] : node.items()) {
        if (std::find(std::begin(kNodeKeys), std::end(kNodeKeys), key) == std::end(kNodeKeys)) {
            ctx.At(key).Fail("unknown key '" + key + "' of an object node");
        }
    }

    SceneObject* object = nullptr;
    if (node.contains("template")) {
        LoadContext at = ctx.At("template");
        if (!node["template"].is_string()) at.Fail("expected a template file name");
        const std::string path = node["template"].get<std::string>();
        if (std::find(includeStack_.begin(), includeStack_.end(), path) != includeStack_.end()) {
            at.Fail("template '" + path + "' includes itself");
        }
        if (includeStack_.size() > static_cast<std::size_t>(kMaxIncludeDepth)) {
            at.Fail("templates include each other more than " + std::to_string(kMaxIncludeDepth) + " deep");
        }
        if (!Resources::Exists(path)) {
            Resources::FullPath(path, at);
            at.Fail("template file '" + path + "' does not exist");
        }
        includeStack_.push_back(path);
        object =
            &BuildNode(Resources::ReadJson(path), LoadContext{path, "", nullptr, nullptr}, parent, nullptr);
        includeStack_.pop_back();
    } else {
        if (objects_.size() >= kMaxObjects) {
            ctx.Fail("more than " + std::to_string(kMaxObjects) + " objects in one template or scene");
        }
        objects_.push_back(std::make_unique<SceneObject>(world_, "SceneObject"));
        object = objects_.back().get();
        if (parent != nullptr) object->transform().SetParent(parent, false);
    }
    SceneObject* root = fileRoot != nullptr ? fileRoot : object;

    LoadContext local = ctx;
    // Nodes written in the scene file itself resolve against the scene's roots; nodes of a
    // template file against that file's root.
    if (sceneResolver_ && includeStack_.size() == 1) {
        local.resolvePath = sceneResolver_;
    } else {
        local.resolvePath = [root](const std::string& path) { return ResolveUnder(root, path); };
    }
    local.deferred = &deferred_;

    if (node.contains("name")) {
        if (!node["name"].is_string()) local.At("name").Fail("expected a string");
        object->SetName(node["name"].get<std::string>());
    }
    if (node.contains("tag")) {
        if (!node["tag"].is_string()) local.At("tag").Fail("expected a string");
        object->SetTag(node["tag"].get<std::string>());
    }
    if (node.contains("layer")) {
        const auto& layer = node["layer"];
        LoadContext at = local.At("layer");
        int index = -1;
        if (layer.is_string()) {
            index = Layers::NameToLayer(layer.get<std::string>());
            if (index < 0) at.Fail("unknown layer '" + layer.get<std::string>() + "'");
        } else if (layer.is_number_integer()) {
            index = layer.get<int>();
            if (index < 0 || index >= Layers::kCount) at.Fail("layer numbers go from 0 to 31");
        } else {
            at.Fail("expected a layer name or number");
        }
        object->SetLayer(index);
    }
    if (node.contains("active")) {
        if (!node["active"].is_boolean()) local.At("active").Fail("expected true or false");
        object->SetActive(node["active"].get<bool>());
    }
    if (node.contains("transform")) ApplyTransform(*object, node["transform"], local.At("transform"));
    if (node.contains("components")) {
        const auto& components = node["components"];
        LoadContext at = local.At("components");
        if (!components.is_array()) at.Fail("expected an array of components");
        for (std::size_t i = 0; i < components.size(); ++i)
            AddComponentFromJson(*object, components[i], at.At(i));
    }
    if (node.contains("children")) {
        const auto& children = node["children"];
        LoadContext at = local.At("children");
        if (!children.is_array()) at.Fail("expected an array of object nodes");
        for (std::size_t i = 0; i < children.size(); ++i) {
            BuildNode(children[i], at.At(i), &object->transform(), root);
        }
    }
    return *object;
}

void TemplateBuilder::ApplyTransform(SceneObject& object, const nlohmann::json& transform,
                                     const LoadContext& ctx) {
    if (!transform.is_object()) ctx.Fail("expected an object with position, rotation and scale");
    for (const auto& [key, value] : transform.items()) {
        LoadContext at = ctx.At(key);
        glm::vec3 v(0.0f);
        if (key != "position" && key != "rotation" && key != "scale") {
            at.Fail("unknown key '" + key + "' of a transform");
        }
        FieldCodec<glm::vec3>::Load(v, value, at);
        // Far beyond any plot, or flat: refused before physics and rendering meet it.
        for (int i = 0; i < 3; ++i) {
            if (key != "rotation" && std::abs(v[i]) > kMaxCoordinate) {
                at.At(static_cast<std::size_t>(i))
                    .Fail("beyond " + std::to_string(static_cast<int>(kMaxCoordinate)));
            }
            if (key == "scale" && v[i] == 0.0f)
                at.At(static_cast<std::size_t>(i)).Fail("a scale of 0 flattens the object");
        }
        if (key == "position") object.transform().SetLocalPosition(v);
        if (key == "rotation") object.transform().SetLocalEulerDegrees(v);
        if (key == "scale") object.transform().SetLocalScale(v);
    }
}

void TemplateBuilder::AddComponentFromJson(SceneObject& object, const nlohmann::json& entry,
                                           const LoadContext& ctx) {
    if (!entry.is_object()) ctx.Fail("a component is an object with a \"type\"");
    if (++components_ > kMaxComponents) {
        ctx.Fail("more than " + std::to_string(kMaxComponents) + " components in one template or scene");
    }
    if (!entry.contains("type") || !entry["type"].is_string())
        ctx.At("type").Fail("the component's \"type\" is missing");
    const std::string typeName = entry["type"].get<std::string>();
    const TypeInfo* info = Registry::Instance().Find(typeName);
    if (info == nullptr || info->isAsset) ctx.At("type").Fail("unknown component type '" + typeName + "'");
    std::unique_ptr<Trackable> created = info->create();
    auto* component = static_cast<Component*>(created.get());
    bool startsEnabled = true;
    for (const auto& [key, value] : entry.items()) {
        if (key == "type") continue;
        LoadContext at = ctx.At(key);
        if (key == "enabled") {  // every component's own switch: false builds it disabled
            if (!value.is_boolean()) at.Fail("\"enabled\" is true or false");
            startsEnabled = value.get<bool>();
            continue;
        }
        const FieldInfo* field = info->FindField(key);
        if (field == nullptr) at.Fail("unknown field '" + key + "' of " + typeName);
        field->load(*component, value, at);
    }
    created.release();
    object.AttachComponent(std::unique_ptr<Component>(component));
    if (!startsEnabled) component->SetEnabled(false);
}

void TemplateBuilder::RunDeferred() {
    // A resolution may not add more work, but run by index to be safe.
    for (std::size_t i = 0; i < deferred_.size(); ++i) deferred_[i]();
    deferred_.clear();
}

}  // namespace eng
