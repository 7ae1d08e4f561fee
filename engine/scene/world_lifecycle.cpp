// The World's lifecycle and destruction bookkeeping: trees entering the scene, activation and
// deactivation, enabling and disabling, destruction at once and at the end of the frame, and the
// compaction of the object and component lists. The frame loop itself is in world.cpp.
#include <algorithm>
#include <stdexcept>

#include "engine/core/guard.h"
#include "engine/scene/world.h"

namespace eng {

// Destroys every root that KeepAcrossScenes has not marked, together with its subtree. While a
// pass walks the component list Compact returns without doing anything, and the emptied slots wait
// for a later call.
void World::ClearScene() {
    for (SceneObject* root : RootObjects()) {
        if (!root->keptAcrossScenes_) DestroyNow(*root);
    }
    Compact();
}

// The mark goes on the root of the object's tree, since ClearScene looks only at roots, and so the
// whole tree is kept. It stays on that root even if the tree is rearranged later.
void World::KeepAcrossScenes(SceneObject& object) {
    object.transform().root().object().keptAcrossScenes_ = true;
}

// Takes ownership of the tree, whose entries must all be non-null. Everything is parented and
// registered before RunActivation makes the first callback, so an OnCreate finds the whole tree
// already in the lists.
SceneObject& World::AdoptTree(std::vector<std::unique_ptr<SceneObject>> tree, Transform* parent) {
    if (tree.empty() || !tree.front())
        throw std::invalid_argument("AdoptTree needs a tree with its root first");
    SceneObject& root = *tree.front();
    if (parent != nullptr) root.transform().SetParent(parent, false);
    for (auto& object : tree) {
        object->inScene_ = true;
        for (auto& component : object->components_) RegisterComponent(*component);
        object->sceneSlot_ = objects_.size();
        objects_.push_back(std::move(object));
    }
    RunActivation(root);
    return root;
}

// Objects and components know their slots in objects_ and components_ (kept right by Compact),
// so that destroying a tree costs the size of the tree, not of the scene.
void World::ForgetComponent(const Component& component) {
    const std::size_t slot = component.frameSlot_;
    // The slot must still hold this very component, or an unregistered one would blank another's
    // entry. The entry is nulled, not erased, so that indexes held elsewhere stay right until
    // Compact.
    if (slot < components_.size() && components_[slot].component == &component) {
        components_[slot].component = nullptr;
        needsCompaction_ = true;
        ++sceneVersion_;
    }
}

void World::RegisterComponent(Component& component) {
    const std::size_t slot = components_.size();
    component.frameSlot_ = slot;
    components_.push_back(Entry{&component, component.frameHooks_, true, false});
    if (component.frameHooks_ & frame_hooks::kFrame) frameSlots_.push_back(slot);
    if (component.frameHooks_ & frame_hooks::kAfterFrame) afterFrameSlots_.push_back(slot);
    if (component.frameHooks_ & frame_hooks::kFixedStep) fixedStepSlots_.push_back(slot);
    ++sceneVersion_;
}

void World::RunActivation(SceneObject& root) {
    root.VisitDepthFirst(false, [this](SceneObject& object) {
        // Index loop: OnCreate may add components to its own object.
        for (std::size_t i = 0; i < object.components_.size(); ++i) {
            Component& component = *object.components_[i];
            if (component.destroying_) continue;
            if (!component.created_) {
                // Set before the call, so OnCreate runs once even if it throws or causes a nested
                // activation.
                component.created_ = true;
                GuardedCall([&] { component.OnCreate(); });
            }
            // OnCreate may have deactivated the object or disabled the component.
            if (component.enabled_ && object.isActiveInTree()) EnableComponent(component);
        }
        return true;
    });
}

// DisableComponent clears enabledState_ but leaves enabled_ alone, so a later RunActivation
// enables the components that still want it, without a second OnCreate.
void World::RunDeactivation(SceneObject& root) {
    root.VisitDepthFirst(true, [this](SceneObject& object) {
        for (std::size_t i = 0; i < object.components_.size(); ++i) {
            Component& component = *object.components_[i];
            routines_.StopAll(component);
            DisableComponent(component);
        }
        return true;
    });
}

void World::EnableComponent(Component& component) {
    // enabledState_ records what the component was last told, while enabled_ is its own setting.
    // This test stops a second OnEnabled without an OnDisabled between them.
    if (component.enabledState_ || component.destroying_) return;
    component.enabledState_ = true;
    ++sceneVersion_;
    QueueFirstFrame(component);
    GuardedCall([&] { component.OnEnabled(); });
}

void World::DisableComponent(Component& component) {
    if (!component.enabledState_) return;
    component.enabledState_ = false;
    ++sceneVersion_;
    GuardedCall([&] { component.OnDisabled(); });
    // A copy: a watcher may detach itself or others meanwhile.
    const std::vector<DisablingWatcher*> watchers = component.disablingWatchers_;
    for (DisablingWatcher* watcher : watchers) {
        const auto& still = component.disablingWatchers_;
        if (std::find(still.begin(), still.end(), watcher) == still.end()) continue;
        GuardedCall([&] { watcher->OnOwnerDisabled(); });
    }
}

void World::Destroy(SceneObject& object) {
    if (object.destroying_) return;
    // Marked now, released in ProcessDestroyQueue. The mark turns a repeated request into a no-op.
    object.destroying_ = true;
    ++sceneVersion_;
    destroyQueue_.emplace_back(object);
}

// Unlike an object, the component is not marked here: DestroyComponentNow returns early on
// destroying_ and would skip it. If it is queued twice, the second Ref reads empty by the time it
// is reached.
void World::Destroy(Component& component) {
    if (component.destroying_) return;
    componentDestroyQueue_.emplace_back(component);
}

void World::DestroyAtOnce(SceneObject& object) { DestroyNow(object); }

void World::DestroyAtOnce(Component& component) { DestroyComponentNow(component); }

// Works in passes over the whole subtree: mark, disable, OnDestroyed, unlink, release. The
// OnDisabled calls made here thus all come before the first OnDestroyed made here. Objects from
// the queue arrive with destroying_ already set, so that flag cannot serve as an early return.
void World::DestroyNow(SceneObject& root) {
    // Collect first: callbacks below may reparent or destroy.
    std::vector<Ref<SceneObject>> subtree;
    root.VisitDepthFirst(true, [&subtree](SceneObject& o) {
        subtree.emplace_back(o);
        return true;
    });
    for (auto& ref : subtree) ref->destroying_ = true;
    ++sceneVersion_;
    if (root.inScene_) {
        for (auto& ref : subtree) {
            if (!ref) continue;
            for (std::size_t i = 0; i < ref->components_.size(); ++i) {
                Component& component = *ref->components_[i];
                routines_.StopAll(component);
                routines_.CancelScheduledCall(component, "");
                DisableComponent(component);
            }
        }
        for (auto& ref : subtree) {
            if (!ref) continue;
            for (std::size_t i = 0; i < ref->components_.size(); ++i) {
                Component& component = *ref->components_[i];
                component.destroying_ = true;
                if (component.created_) GuardedCall([&] { component.OnDestroyed(); });
            }
        }
    }
    // Reached through the Ref, since a callback may have released the root. This must precede the
    // loop below, which clears the parent link.
    if (SceneObject* r = subtree.front().get()) r->transform().DetachFromParent();
    // Unlink the whole subtree first, so that no transform points at one already released.
    for (auto& ref : subtree) {
        if (SceneObject* object = ref.get()) {
            object->transform_.parent_ = nullptr;
            object->transform_.children_.clear();
        }
    }
    // Reverse order, so the root goes last. ForgetComponent comes before the reset because
    // components_ holds raw pointers to what the object owns. The slot is compared with the
    // object, so one that objects_ does not own is not released here.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        SceneObject* object = it->get();
        if (object == nullptr) continue;
        for (auto& component : object->components_) {
            ForgetComponent(*component);
        }
        const std::size_t slot = object->sceneSlot_;
        if (slot < objects_.size() && objects_[slot].get() == object) objects_[slot].reset();
    }
    needsCompaction_ = true;
}

void World::DestroyComponentNow(Component& component) {
    if (component.destroying_) return;
    // Fetched now, because the erase below frees the component and the reference to it must not be
    // used afterwards.
    SceneObject& object = component.object();
    routines_.StopAll(component);
    routines_.CancelScheduledCall(component, "");
    DisableComponent(component);
    component.destroying_ = true;
    if (component.created_) GuardedCall([&] { component.OnDestroyed(); });
    ForgetComponent(component);
    auto& owned = object.components_;
    owned.erase(
        std::remove_if(owned.begin(), owned.end(),
                       [&component](const std::unique_ptr<Component>& c) { return c.get() == &component; }),
        owned.end());
    needsCompaction_ = true;
}

void World::ProcessDestroyQueue() {
    // Destroying may queue more (OnDestroyed calling Destroy): those go in this pass too.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // The batch is moved out so that callbacks can append to the member queue while it is
        // walked. If a parent and its child are both queued, destroying the parent releases the
        // child, whose Ref then reads empty and is skipped.
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& ref : components) {
            if (ref) DestroyComponentNow(*ref);
        }
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : objects) {
            if (ref) DestroyNow(*ref);
        }
    }
}

void World::Compact() {
    // Never while a pass walks the component list by index (LoadScene from an OnFrame).
    if (!needsCompaction_ || iterating_ > 0) return;
    needsCompaction_ = false;
    components_.erase(std::remove_if(components_.begin(), components_.end(),
                                     [](const Entry& e) { return e.component == nullptr; }),
                      components_.end());
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    // These lists hold indexes, so the erase makes them stale and they are rebuilt. If slot 1 of
    // four was blank, the components at 2 and 3 move to 1 and 2 and learn it through frameSlot_.
    frameSlots_.clear();
    afterFrameSlots_.clear();
    fixedStepSlots_.clear();
    waiting_.clear();
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Entry& entry = components_[i];
        entry.component->frameSlot_ = i;
        if (entry.hooks & frame_hooks::kFrame) frameSlots_.push_back(i);
        if (entry.hooks & frame_hooks::kAfterFrame) afterFrameSlots_.push_back(i);
        if (entry.hooks & frame_hooks::kFixedStep) fixedStepSlots_.push_back(i);
        // A disabled component loses its place in waiting_, but waitsForFirstFrame stays set, so
        // its first frame is still owed.
        entry.queuedForFirstFrame = entry.waitsForFirstFrame && entry.component->enabledState_;
        if (entry.queuedForFirstFrame) waiting_.push_back(i);
    }
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->sceneSlot_ = i;
}

}  // namespace eng
