/*
 * Turns switches of an object's active flag, and components attached to it, into lifecycle calls
 * run through the World. Activity in the tree is not stored but found by walking up the parents,
 * so a switch compares it before and after. Until the object is in the scene, both paths only
 * record state.
 */
#include "engine/scene/scene_object.h"

#include "engine/core/guard.h"
#include "engine/scene/world.h"

namespace eng {

void SceneObject::SetTag(std::string tag) {
    tag_ = std::move(tag);
    world_->NoteSceneChange();  // look-ups by tag (the main camera) may find another now
}

SceneObject::SceneObject(World& world, std::string name)
    : world_(&world), transform_(*this), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

bool SceneObject::isActiveInTree() const {
    for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
        if (!t->object().active_) return false;
    }
    return true;
}

void SceneObject::Switch(bool value) {
    if (value == active_) return;
    // Read before active_ changes. Under an inactive parent it is false both before and after, so
    // no hooks run.
    const bool wasActive = isActiveInTree();
    active_ = value;
    OnHierarchyActivityMaybeChanged(wasActive);
}

void SceneObject::OnHierarchyActivityMaybeChanged(bool wasActiveInHierarchy) {
    if (!inScene_ || destroying_) return;
    const bool isActive = isActiveInTree();
    if (isActive == wasActiveInHierarchy) return;
    if (isActive) {
        world_->RunActivation(*this);
    } else {
        world_->RunDeactivation(*this);
    }
}

Component& SceneObject::AttachComponent(std::unique_ptr<Component> owned) {
    Component& component = *owned;
    component.object_ = this;
    components_.push_back(std::move(owned));
    if (inScene_) {
        world_->RegisterComponent(component);
        if (isActiveInTree() && !destroying_) {
            component.created_ = true;
            GuardedCall([&] { component.OnCreate(); });
            // Checked after OnCreate, which may have disabled the component or switched its object
            // off.
            if (component.enabled_ && isActiveInTree()) world_->EnableComponent(component);
        }
    }
    return component;
}

}  // namespace eng
