#pragma once
// Components: behaviour attached to a scene object.
//
// Lifecycle, called by the engine (never by game code):
//   OnCreate      once, when the object is first active in the tree (at creation when it is)
//   OnEnabled     each time the component becomes enabled and its object active in the tree
//   OnFirstFrame  once, in the first frame the component is live, before its first OnFrame
//   OnFrame, then OnAfterFrame, every frame; OnFixedStep every fixed step; while live
//   OnDisabled    each time it stops being live, and before OnDestroyed
//   OnDestroyed   once, when destroyed, if OnCreate ran
//   OnAppPause(paused) and OnAppQuit reach every active, enabled component.
// An exception escaping any of these is caught by the engine and logged as an error.
//
// A component is owned by its SceneObject; keep a Ref<T> to it across frames, never a pointer.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/routine.h"

namespace eng {

class Collider;
class SceneObject;
class Transform;
class World;
struct Contact;

// The per-frame hooks a component type overrides, as bits: the frame loop calls a hook only on
// components whose type has it, so a scene full of plain colliders and renderers costs nothing
// per frame. A component made without its concrete type known gets them all.
namespace frame_hooks {
inline constexpr std::uint8_t kFrame = 1;
inline constexpr std::uint8_t kAfterFrame = 2;
inline constexpr std::uint8_t kFixedStep = 4;
// Not a per-frame hook: the type handles a physics message (contacts, triggers, joints).
inline constexpr std::uint8_t kPhysicsMessages = 8;
inline constexpr std::uint8_t kAll = kFrame | kAfterFrame | kFixedStep | kPhysicsMessages;
}  // namespace frame_hooks

class Component;

// Something a component holds that lets go each time the component stops being live (a
// registration with a caller's service, say), so that the component needs no OnDisabled only
// for that: OnOwnerDisabled runs just after each of its owner's OnDisabled. A watcher is
// attached with Component::WatchDisabling and must be detached before it is destroyed.
class DisablingWatcher {
public:
    virtual void OnOwnerDisabled() = 0;

protected:
    ~DisablingWatcher() = default;
};

template <typename T>
constexpr std::uint8_t FrameHooksOf() {
    std::uint8_t hooks = 0;
    // A hook T inherits from Component untouched has Component's member type.
    if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) hooks |= frame_hooks::kFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnAfterFrame), void (Component::*)()>)
        hooks |= frame_hooks::kAfterFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnFixedStep), void (Component::*)()>)
        hooks |= frame_hooks::kFixedStep;
    using ContactHandler = void (Component::*)(const Contact&);
    using TriggerHandler = void (Component::*)(Collider&);
    if constexpr (!std::is_same_v<decltype(&T::OnContactBegin), ContactHandler> ||
                  !std::is_same_v<decltype(&T::OnContactStay), ContactHandler> ||
                  !std::is_same_v<decltype(&T::OnContactEnd), ContactHandler> ||
                  !std::is_same_v<decltype(&T::OnTriggerBegin), TriggerHandler> ||
                  !std::is_same_v<decltype(&T::OnTriggerEnd), TriggerHandler> ||
                  !std::is_same_v<decltype(&T::OnJointBroken), void (Component::*)(float)>)
        hooks |= frame_hooks::kPhysicsMessages;
    return hooks;
}

// Records which hooks T has on a component just made as a T (AddComponent, the registry).
template <typename T>
void SetFrameHooksOf(T& component);

class Component : public Trackable {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;

    // The enabled flag of this component alone, whatever its object's activity.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Live: enabled, and its object active in the tree.
    bool isLive() const;

    // The component's text form: its object's name, then its registered type name in
    // parentheses ("Crate (Pickup)"), for logs and debug displays.
    std::string ToString() const;

    // Per-frame routines owned by this component. The first step runs at once, inside this
    // call. A routine stops when it returns Wait::Done(), when it is stopped, or when this
    // component's object is deactivated or destroyed.
    RoutineHandle StartRoutine(std::unique_ptr<Routine> routine);
    RoutineHandle StartRoutine(std::function<Wait()> step);
    // Starts the routine registered for this component's type under `routineName` (see
    // TypeBuilder::Routine); an unknown name is logged as an error and starts nothing.
    RoutineHandle StartRoutine(const std::string& routineName);
    RoutineHandle StartRoutine(const char* routineName) { return StartRoutine(std::string(routineName)); }
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Calls the method registered for this component's type under `methodName` after `seconds`
    // of game (scaled) time. An unknown name is logged as an error.
    void ScheduleCall(const std::string& methodName, float seconds);
    // The same after `seconds` of real time, which no time scale or game pause holds back.
    void ScheduleCallInRealTime(const std::string& methodName, float seconds);
    void CancelScheduledCall(const std::string& methodName);
    bool IsCallScheduled(const std::string& methodName) const;

    // Watchers of this component's disabling (DisablingWatcher), called in the order attached.
    void WatchDisabling(DisablingWatcher& watcher) { disablingWatchers_.push_back(&watcher); }
    void UnwatchDisabling(DisablingWatcher& watcher);

    // Lifecycle hooks.
    virtual void OnCreate() {}
    virtual void OnEnabled() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnFixedStep() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnAppQuit() {}

    // Physics messages, delivered after each fixed step to every component of the objects
    // involved (the collider's object and its body's object), enabled or not, as long as the
    // object is active (engine/physics/physics_world.h).
    virtual void OnContactBegin(const Contact& /*contact*/) {}
    virtual void OnContactStay(const Contact& /*contact*/) {}
    virtual void OnContactEnd(const Contact& /*contact*/) {}
    virtual void OnTriggerBegin(Collider& /*other*/) {}
    virtual void OnTriggerEnd(Collider& /*other*/) {}
    // A joint on this object broke under `breakingForce` and removes itself.
    virtual void OnJointBroken(float /*breakingForce*/) {}
    // True for a component that moves its object (and what hangs below it) by itself, frame
    // after frame: bodies, joints, animators. Static batching (graphics/static_batch.h) never
    // merges the meshes of such an object or of its children.
    virtual bool MovesItsObject() const { return false; }
    // Whether this component handles any of the physics messages above: true when its type
    // overrides one (or when it was made without its type known). The physics world builds
    // and delivers messages only for components that would hear them.
    virtual bool ReceivesPhysicsMessages() const {
        return (frameHooks_ & frame_hooks::kPhysicsMessages) != 0;
    }

private:
    void Schedule(const std::string& methodName, float seconds, bool realTime);
    friend class SceneObject;
    friend class World;
    template <typename T>
    friend void SetFrameHooksOf(T& component);

    SceneObject* object_ = nullptr;  // the owner; set before OnCreate, outlives the component
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    std::uint8_t frameHooks_ = frame_hooks::kAll;
    std::size_t frameSlot_ = ~std::size_t{0};  // its place in the World's per-frame list
    bool enabledState_ = false;                // whether OnEnabled ran without a matching OnDisabled
    bool destroying_ = false;
    std::vector<DisablingWatcher*> disablingWatchers_;
};

template <typename T>
void SetFrameHooksOf(T& component) {
    static_assert(std::is_base_of_v<Component, T>, "frame hooks belong to components");
    component.frameHooks_ = FrameHooksOf<T>();
}

}  // namespace eng
