#pragma once
// The Animator component: plays an AnimatorController on its object.
//
//   { "type": "Animator", "controller": "anim/tutorial_hint.json", "speed": 1 }
//
// Parameters are read and written by name (SetInt / GetInt, SetFloat, SetBool,
// Raise, ...). They belong to this animator, start at the controller's defaults, keep
// their values while the object is inactive or the component disabled, and can be set before
// the animator has ever run. A name the controller lacks, or a call of the wrong type, is a
// warning (once per name and animator) and changes nothing; getters then return 0 / false.
//
// Playback runs in this component's OnFrame, on scaled game time (the frame's gameDelta times
// `speed` times the state's speed), so it stops with the time scale and follows the usual
// Frame order: a parameter set by a component that updates earlier in the frame is seen in
// the same frame. Each OnFrame first takes at most one transition whose conditions hold (any-
// state transitions first, then the playing state's own, in file order; the triggers it tests
// are cleared), then advances the playing state: the clip's events whose times are passed
// fire in time order, and its tracks are applied. A state entered starts at time 0, and events
// at 0 fire on its first advance. An event calls the method registered under its function name
// on every component of this object that has one (enabled or not); a name with no receiver is
// an error line (once per name and animator). If an event changes the state, deactivates or
// destroys the object, the rest of that advance is dropped.
//
// Each time the animator becomes enabled (the component enabled and its object active),
// playback starts again at the default state: a hint shown again plays from its top. The
// enabled flag is the component's own (SetEnabled): a disabled animator holds still.
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace eng {

class Animator : public Component {
public:
    bool MovesItsObject() const override { return true; }
    Ref<AnimatorController> controller;
    float speed = 1.0f;

    void SetInt(const std::string& name, int value);
    int GetInt(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void Raise(const std::string& name);
    void Lower(const std::string& name);
    bool HasParameter(const std::string& name) const;

    // Jumps to the named state at time 0 (a warning when there is none).
    void Play(const std::string& stateName);
    // The playing state's name; empty without a controller or states.
    std::string currentStateName() const;
    bool IsInState(const std::string& stateName) const { return currentStateName() == stateName; }
    // Seconds since the playing state was entered (scaled by the speeds), and that time over
    // the clip's length (past 1 for a looping clip; 1 for a state without a clip).
    double stateTime() const { return stateTime_; }
    double normalizedTime() const;

    // One step of playback: what OnFrame does with the frame's gameDelta.
    void Advance(float gameDelta);

    void OnEnabled() override;
    void OnFrame() override;

private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };

    // Matches the parameter values and the playing state to `controller` (once per controller:
    // the values start at its defaults); false without a controller.
    bool Bind() const;
    // The parameter named `name` if it has `type` (warns and returns null otherwise).
    Value* Parameter(const std::string& name, AnimatorParameterType type, const char* call) const;
    // True the first time `key` comes up: each slip is reported once per animator.
    bool FirstTime(const std::string& key) const;
    void Warn(const std::string& key, const std::string& text) const;
    void Enter(int stateIndex);
    bool ConditionsHold(const AnimatorTransition& transition) const;
    void TakeTransition();
    void FireEvents(const AnimationClip& clip, double from, double to, bool includeFrom);
    void SendEvent(const AnimationEvent& event, const AnimationClip& clip);
    void ApplyTracks(const AnimationClip& clip);

    // The binding is a cache of the controller, so that const getters can bind it too.
    mutable Ref<AnimatorController> bound_;
    mutable std::vector<Value> values_;
    mutable int state_ = -1;
    mutable double stateTime_ = 0.0;
    mutable bool freshState_ = true;  // not advanced since entered: events at 0 are still due
    int entries_ = 0;                 // counts state entries, to notice a change made by an event
    mutable std::set<std::string> warned_;
};

}  // namespace eng
