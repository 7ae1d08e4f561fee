#pragma once
// Scene objects: a name, a tag, a layer, an active flag, one Transform and a list of components.
//
// Objects are owned by their World (create them with World::CreateObject, or build a template
// with SpawnTemplate of engine/content/spawn.h); components are owned by their object. An object
// is active in the tree when it and all its ancestors are active; only then do its components run.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace eng {

class World;

class SceneObject : public Trackable {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool HasTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool isActive() const { return active_; }
    bool isActiveInTree() const;
    // Runs OnDisabled / OnCreate+OnEnabled on the subtree whose activity in the tree changes.
    void Switch(bool value);

    // True from a Destroy request until the object is gone (end of frame).
    bool isDestroying() const { return destroying_; }

    // Adds a component; when the object is in the scene and active, OnCreate and OnEnabled run
    // before this returns.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& component = *owned;
        SetFrameHooksOf(component);
        AttachComponent(std::move(owned));
        return component;
    }
    Component& AttachComponent(std::unique_ptr<Component> component);

    // Component look-ups. Find and FindAll see this object's disabled components too: being
    // disabled pauses a component, it does not hide it. The look-ups over the subtree skip
    // inactive objects unless asked.
    template <typename T>
    T* Find() const {
        for (const auto& c : components_) {
            if (c->destroying_) continue;
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindAll() const {
        std::vector<T*> found;
        ForEach<T>([&found](T& c) { found.push_back(&c); });
        return found;
    }
    // Calls `visit(T&)` for each of this object's components of type T, without building a list.
    template <typename T, typename Visit>
    void ForEach(Visit&& visit) const {
        for (const auto& c : components_) {
            if (c->destroying_) continue;
            if (auto* typed = dynamic_cast<T*>(c.get())) visit(*typed);
        }
    }
    // Depth first, this object first.
    template <typename T>
    T* FindInTree(bool includeInactive = false) {
        T* found = nullptr;
        VisitDepthFirst(includeInactive, [&found](SceneObject& o) {
            if (found == nullptr) found = o.Find<T>();
            return found == nullptr;
        });
        return found;
    }
    template <typename T>
    std::vector<T*> FindAllInTree(bool includeInactive = false) {
        std::vector<T*> found;
        VisitDepthFirst(includeInactive, [&found](SceneObject& o) {
            for (T* c : o.FindAll<T>()) found.push_back(c);
            return true;
        });
        return found;
    }
    // This object first, then its ancestors.
    template <typename T>
    T* FindInAncestors() const {
        for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
            if (T* c = t->object().Find<T>()) return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Visits this object and its descendants depth first while `visit` returns true; inactive
    // objects (and their subtrees) are skipped unless includeInactive.
    template <typename Visit>
    bool VisitDepthFirst(bool includeInactive, Visit&& visit) {
        if (!includeInactive && !isActiveInTree()) return true;
        if (!visit(*this)) return false;
        // Copy: a visitor may reparent or create children.
        const std::vector<Transform*> children = transform_.children();
        for (Transform* child : children) {
            if (!child->object().VisitDepthFirst(includeInactive, visit)) return false;
        }
        return true;
    }

private:
    friend class Component;
    friend class Transform;
    friend class World;

    // Called by Transform::SetParent after the hierarchy changed.
    void OnHierarchyActivityMaybeChanged(bool wasActiveInHierarchy);

    World* world_;  // the owner of this object; outlives it
    Transform transform_;
    std::string name_;
    std::string tag_;  // empty: no tag
    int layer_ = 0;
    bool active_ = true;
    bool inScene_ = false;  // false while a template is being built: no lifecycle calls yet
    bool destroying_ = false;
    bool keptAcrossScenes_ = false;
    std::size_t sceneSlot_ = ~std::size_t{0};  // its place in the World's object list
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng
