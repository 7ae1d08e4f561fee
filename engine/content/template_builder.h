#pragma once
// Builds object trees from template and scene files, outside the scene: nothing of a tree
// enters the World until every object, component, field and reference of it has loaded, so a
// file that fails leaves the scene as it was (SpawnTemplate and LoadScene in spawn.h then
// adopt the tree and run its lifecycle).
//
// A template file is one object node:
//   { "name": "Crate", "layer": "Default", "tag": "Crates", "active": true,
//     "transform": { "position": [0, 0, 4], "rotation": [0, 0, 0], "scale": [1, 1, 1] },
//     "components": [ { "type": "Pickup", "handle": "Handle" } ],
//     "children": [ { "template": "props/handle.json", "name": "Handle" } ] }
// A node with "template" builds that file's tree and then applies its own name, layer, tag,
// active flag and transform, and appends its components and children. Reference paths are
// relative to the root of the file that holds them ("." is the root itself).
// A scene file is { "objects": [ node, ... ] }; its paths start with a root object's name.
//
// Limits keep a damaged or hostile file from exhausting the stack or the memory: objects nest at
// most kMaxDepth deep (includes count as a level), includes at most kMaxIncludeDepth deep, and
// one build makes at most kMaxObjects objects and kMaxComponents components. Past a limit the build fails
// with the place.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/load_context.h"
#include "engine/scene/scene_object.h"

namespace eng {

class World;

struct BuiltTree {
    std::vector<std::unique_ptr<SceneObject>> objects;  // depth-first order, root first
    SceneObject* root = nullptr;
};

struct BuiltScene {
    std::vector<BuiltTree> roots;
};

class TemplateBuilder {
public:
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxIncludeDepth = 16;
    static constexpr std::size_t kMaxObjects = 20'000;
    static constexpr std::size_t kMaxComponents = 50'000;

    explicit TemplateBuilder(World& world) : world_(world) {}

    BuiltTree BuildTemplate(const std::string& path);
    BuiltScene BuildScene(const std::string& path);

private:
    SceneObject& BuildNode(const nlohmann::json& node, const LoadContext& ctx, Transform* parent,
                           SceneObject* fileRoot);
    void AddComponentFromJson(SceneObject& object, const nlohmann::json& entry, const LoadContext& ctx);
    void RunDeferred();

    World& world_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<std::function<void()>> deferred_;
    std::vector<std::string> includeStack_;
    int depth_ = 0;               // of the node being built
    std::size_t components_ = 0;  // made by this build
    std::function<SceneObject*(const std::string&)> sceneResolver_;
};

}  // namespace eng
