#pragma once
// Components: behaviour attached to a scene object.
//
// Lifecycle, called by the engine (never by game code):
//   Awake      once, when the object is first active in the hierarchy (at creation when it is)
//   OnEnable   each time the component becomes enabled and its object active in the hierarchy
//   Start      once, in the first frame the component is enabled, before its first Update
//   Update / LateUpdate every frame, FixedUpdate every fixed step, while enabled and active
//   OnDisable  each time it stops being enabled-and-active, and before OnDestroy
//   OnDestroy  once, when destroyed, if Awake ran
//   OnApplicationPause(paused) and OnApplicationQuit reach every active, enabled component.
// An exception escaping any of these is caught by the engine and logged as an error.
//
// A component is owned by its GameObject; keep a Ref<T> to it across frames, never a pointer.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/ref.h"
#include "engine/time/routine.h"

namespace eng {

class Collider;
class GameObject;
class Transform;
class World;
struct Collision;

class Component : public Trackable {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;

    // The enabled flag of this component alone (Behaviour.enabled).
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // The component's text form: its object's name, then its registered type name in
    // parentheses ("BigPlot (BuildingPlot)"), for logs and debug displays.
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
    void Invoke(const std::string& methodName, float seconds);
    void CancelInvoke(const std::string& methodName);
    bool IsInvoking(const std::string& methodName) const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Physics messages, delivered after each fixed step to every component of the objects
    // involved (the collider's object and its body's object), enabled or not, as long as the
    // object is active (engine/physics/physics_world.h).
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    // A joint on this object broke under `breakForce` and removes itself.
    virtual void OnJointBreak(float /*breakForce*/) {}

private:
    friend class GameObject;
    friend class World;

    GameObject* gameObject_ = nullptr;  // the owner; set before Awake, outlives the component
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledState_ = false;  // whether OnEnable ran without a matching OnDisable
    bool destroying_ = false;
};

}  // namespace eng
