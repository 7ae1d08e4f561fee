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
#include <functional>
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/scene/routine.h"

namespace eng {

class Collider;
class SceneObject;
class Transform;
class World;
struct Contact;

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
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Calls the method registered for this component's type under `methodName` after `seconds`
    // of game (scaled) time. An unknown name is logged as an error.
    void ScheduleCall(const std::string& methodName, float seconds);
    void CancelScheduledCall(const std::string& methodName);
    bool IsCallScheduled(const std::string& methodName) const;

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
    virtual void OnContactBegin(const Contact& /*collision*/) {}
    virtual void OnContactStay(const Contact& /*collision*/) {}
    virtual void OnContactEnd(const Contact& /*collision*/) {}
    virtual void OnTriggerBegin(Collider& /*other*/) {}
    virtual void OnTriggerEnd(Collider& /*other*/) {}
    // A joint on this object broke under `breakForce` and removes itself.
    virtual void OnJointBroken(float /*breakForce*/) {}
    // False for components that never handle the physics messages above (the physics
    // components themselves): the physics world does not build messages for objects where no
    // component would hear them.
    virtual bool ReceivesPhysicsMessages() const { return true; }

private:
    friend class SceneObject;
    friend class World;

    SceneObject* object_ = nullptr;  // the owner; set before OnCreate, outlives the component
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledState_ = false;  // whether OnEnabled ran without a matching OnDisabled
    bool destroying_ = false;
};

}  // namespace eng
