/*
 * Handles an object's own active flag, its effective activity through its ancestors, and the
 * attaching of components. The World runs activation and deactivation, and only when the effective
 * state really changes.
 */
#include "engine/scene/game_object.h"

#include "engine/scene/guard.h"
#include "engine/scene/world.h"

namespace eng {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
        if (!t->gameObject().activeSelf_) return false;
    }
    return true;
}

void GameObject::SetActive(bool value) {
    if (value == activeSelf_) return;
    // Must be read before the flag changes, to have something to compare with. Under an inactive
    // parent both readings are false, so nothing runs.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = value;
    OnHierarchyActivityMaybeChanged(wasActive);
}

void GameObject::OnHierarchyActivityMaybeChanged(bool wasActiveInHierarchy) {
    if (!inScene_ || destroying_) return;
    const bool isActive = activeInHierarchy();
    if (isActive == wasActiveInHierarchy) return;
    if (isActive) {
        world_->RunActivation(*this);
    } else {
        world_->RunDeactivation(*this);
    }
}

Component& GameObject::AttachComponent(std::unique_ptr<Component> owned) {
    Component& component = *owned;
    // The owner is set before registration and Awake, which may need it.
    component.gameObject_ = this;
    components_.push_back(std::move(owned));
    if (inScene_) {
        world_->RegisterComponent(component);
        if (activeInHierarchy() && !destroying_) {
            component.awoken_ = true;
            GuardedCall([&] { component.Awake(); });
            // Awake may have disabled the component or deactivated the object, so both are checked
            // again.
            if (component.enabled_ && activeInHierarchy()) world_->EnableComponent(component);
        }
    }
    return component;
}

}  // namespace eng
