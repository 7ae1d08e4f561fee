/*
 * Turns JSON nodes into a tree of objects by recursion, keeping them all in one flat list until
 * the build is done. BuildNode makes or includes an object, applies the node's own settings, then
 * adds components and children. References wait in a shared deferred list, because their targets
 * may not exist yet, and run once the whole tree stands. The include stack serves both to stop
 * template cycles and to tell a scene's own nodes from those of an included file.
 */
#include "engine/content/template_builder.h"

#include <algorithm>
#include <string>

#include "engine/content/node_reader.h"
#include "engine/content/registry.h"
#include "engine/content/resources.h"

namespace eng {
namespace {

// Gives nullptr for a missing root or an unknown path instead of throwing, so the code that asked
// decides what a failed lookup means.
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
    // Must run while objects_ still owns the tree, since the resolvers hold raw pointers into it.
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
    // Captures the local roots by reference, so it sees roots added later and must be cleared
    // before this function returns. "Crate/Handle" splits into head "Crate" and rest "Handle".
    // When several roots share a name, a bare name gives the first, while a longer path tries each
    // until one contains the rest.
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
        // Records where each root's objects begin in the flat list. With roots of 3 and 2 objects
        // the starts are 0 and 3, and the slices cut below are [0, 3) and [3, 5).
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
    // Only emptied pointers are left after the moves.
    objects_.clear();
    return built;
}

// A null fileRoot means this node is the first of its file and becomes the root its references
// start from. Objects are listed before their children, which gives the depth-first order
// BuiltTree promises.
SceneObject& TemplateBuilder::BuildNode(const nlohmann::json& node, const LoadContext& ctx, Transform* parent,
                                        SceneObject* fileRoot) {
    using namespace content_detail;
    if (!node.is_object()) ctx.Fail("an object node is a JSON object");
    // Lowers the depth on return and on a throw alike. Depth 64 is still accepted, 65 fails.
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(++d) {}
        ~DepthGuard() { --depth; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
    } guard(depth_);
    if (depth_ > kMaxDepth) ctx.Fail("objects nest more than " + std::to_string(kMaxDepth) + " deep");
    CheckNodeShape(node, ctx);

    SceneObject* object = nullptr;
    if (node.contains("template")) {
        LoadContext at = ctx.At("template");
        const std::string path = IncludePath(node, ctx);
        // Only files still being read are on the stack, so two siblings may use the same template;
        // a file reached again from inside itself is refused.
        if (std::find(includeStack_.begin(), includeStack_.end(), path) != includeStack_.end()) {
            at.Fail("template '" + path + "' includes itself");
        }
        // The stack also counts the starting file: at size 16 the sixteenth nested include still
        // passes, at 17 the next is refused.
        if (includeStack_.size() > static_cast<std::size_t>(kMaxIncludeDepth)) {
            at.Fail("templates include each other more than " + std::to_string(kMaxIncludeDepth) + " deep");
        }
        if (!Resources::Exists(path)) {
            // Called for its exception alone: a path that leaves the content folder gets that
            // error rather than "does not exist".
            Resources::FullPath(path, at);
            at.Fail("template file '" + path + "' does not exist");
        }
        includeStack_.push_back(path);
        // The included root becomes this node's object, with no extra object in between. The null
        // fileRoot makes the included file's references start at its own root.
        object =
            &BuildNode(Resources::ReadJson(path), LoadContext{path, "", nullptr, nullptr}, parent, nullptr);
        includeStack_.pop_back();
    } else {
        if (objects_.size() >= kMaxObjects) {
            ctx.Fail("more than " + std::to_string(kMaxObjects) + " objects in one template or scene");
        }
        // The list may reallocate as it grows, but the objects themselves stay put, so raw
        // pointers to them remain good.
        objects_.push_back(std::make_unique<SceneObject>(world_, "SceneObject"));
        object = objects_.back().get();
        if (parent != nullptr) object->transform().SetParent(parent, false);
    }
    // An including node keeps its own file's root here, so components it adds resolve in the file
    // that wrote them.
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

    // Only fields present in the node are applied, and after any include, so they override the
    // template's values and leave the rest alone.
    NodeHeader header = ReadNodeHeader(node, local);
    if (header.name) object->SetName(std::move(*header.name));
    if (header.tag) object->SetTag(std::move(*header.tag));
    if (header.layer) object->SetLayer(*header.layer);
    if (header.active) object->Switch(*header.active);
    if (header.position) object->transform().SetPositionInParent(*header.position);
    if (header.rotation) object->transform().SetLocalEulerDegrees(*header.rotation);
    if (header.scale) object->transform().SetLocalScale(*header.scale);
    if (const nlohmann::json* components = ComponentList(node, local)) {
        LoadContext at = local.At("components");
        for (std::size_t i = 0; i < components->size(); ++i)
            AddComponentFromJson(*object, (*components)[i], at.At(i));
    }
    if (const nlohmann::json* children = ChildList(node, local)) {
        LoadContext at = local.At("children");
        for (std::size_t i = 0; i < children->size(); ++i) {
            BuildNode((*children)[i], at.At(i), &object->transform(), root);
        }
    }
    return *object;
}

void TemplateBuilder::AddComponentFromJson(SceneObject& object, const nlohmann::json& entry,
                                           const LoadContext& ctx) {
    if (!entry.is_object()) ctx.Fail("a component is an object with a \"type\"");
    // Counted before creation and across all included files: number 50,000 passes, 50,001 fails.
    if (++components_ > kMaxComponents) {
        ctx.Fail("more than " + std::to_string(kMaxComponents) + " components in one template or scene");
    }
    const TypeInfo& info = content_detail::ComponentType(entry, ctx);
    std::unique_ptr<Trackable> created = info.create();
    auto* component = static_cast<Component*>(created.get());
    const bool startsEnabled = content_detail::LoadComponentFields(info, *component, entry, ctx);
    // Ownership is given up only once the fields have loaded; until then a throw destroys the
    // component.
    created.release();
    object.AttachComponent(std::unique_ptr<Component>(component));
    if (!startsEnabled) component->SetEnabled(false);
}

void TemplateBuilder::RunDeferred() {
    // A resolution may not add more work, but run by index to be safe.
    for (std::size_t i = 0; i < deferred_.size(); ++i) deferred_[i]();
    // Emptied so that a later build does not run entries that point into a tree already handed
    // over.
    deferred_.clear();
}

}  // namespace eng
