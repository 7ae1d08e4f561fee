/*
 * Plays the states of an AnimatorController on one object. Each frame Advance takes at most one
 * transition, moves the state's time on, fires the events that were passed and then poses the
 * tracks. Parameters are set by name between frames and read when transitions are tested. Events
 * call methods of other components in the middle of an advance, so the code after them checks that
 * the animator still exists, is live and is in the same state entry.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/content/registry.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

// Playback time is a sum of float frame deltas: an event at exactly ten frames' worth of time
// must fire in the tenth frame, and windows of consecutive frames must not overlap.
constexpr double kTimeSlack = 1e-6;
// A looping clip far shorter than a frame fires each of its loops' events at most this often
// per advance; the rest of the time is skipped.
constexpr int kMaxLoopsPerAdvance = 64;

}  // namespace

// Sets up on first use and again whenever a different controller is assigned: parameters go back
// to their defaults and the state to the default one. It is const so that getters can call it too.
// While the controller is unchanged it returns at once and keeps the values.
bool Animator::Bind() const {
    if (!controller) return false;
    if (bound_ == controller) return true;
    bound_ = controller;
    const AnimatorController& c = *controller;
    values_.assign(c.parameters.size(), Value{});
    for (std::size_t i = 0; i < c.parameters.size(); ++i) {
        values_[i].f = c.parameters[i].defaultFloat();
        values_[i].i = c.parameters[i].defaultInt();
        values_[i].b = c.parameters[i].defaultBool();
    }
    state_ = c.defaultStateIndex();
    stateTime_ = 0.0;
    freshState_ = true;
    return true;
}

// True only the first time a key is seen, which limits a message that would repeat every frame to
// one. Prefixes such as "state:" and "path:" keep the kinds apart; parameter messages use the bare
// name.
bool Animator::FirstTime(const std::string& key) const { return warned_.insert(key).second; }

void Animator::Warn(const std::string& key, const std::string& text) const {
    if (FirstTime(key)) Log::Warning("Animator on '" + object().name() + "': " + text);
}

// Finds the value slot for a name and checks its type. On a miss it warns and returns null, so
// setters do nothing and getters return zero or false. The pointer is into values_, which Bind
// refills for a new controller, so use it at once and don't keep it.
Animator::Value* Animator::Parameter(const std::string& name, AnimatorParameterType type,
                                     const char* call) const {
    if (!Bind()) {
        Warn("", "it has no controller, so it has no parameters");
        return nullptr;
    }
    const int index = controller->FindParameter(name);
    if (index < 0) {
        Warn(name, "no parameter '" + name + "'");
        return nullptr;
    }
    const AnimatorParameterType actual = controller->parameters[static_cast<std::size_t>(index)].type;
    if (actual != type) {
        Warn(name, std::string(call) + " on '" + name + "', which is a " + EnumName(actual) + " parameter");
        return nullptr;
    }
    return &values_[static_cast<std::size_t>(index)];
}

void Animator::SetInt(const std::string& name, int value) {
    if (Value* v = Parameter(name, AnimatorParameterType::Int, "SetInt")) v->i = value;
}

int Animator::GetInt(const std::string& name) const {
    const Value* v = Parameter(name, AnimatorParameterType::Int, "GetInt");
    return v != nullptr ? v->i : 0;
}

void Animator::SetFloat(const std::string& name, float value) {
    if (Value* v = Parameter(name, AnimatorParameterType::Float, "SetFloat")) v->f = value;
}

float Animator::GetFloat(const std::string& name) const {
    const Value* v = Parameter(name, AnimatorParameterType::Float, "GetFloat");
    return v != nullptr ? v->f : 0.0f;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (Value* v = Parameter(name, AnimatorParameterType::Bool, "SetBool")) v->b = value;
}

bool Animator::GetBool(const std::string& name) const {
    // A trigger reads as a bool too: set until a transition uses it.
    if (Bind()) {
        // Triggers are looked up here first because Parameter would refuse them as not being of
        // type Bool.
        const int index = controller->FindParameter(name);
        if (index >= 0 &&
            controller->parameters[static_cast<std::size_t>(index)].type == AnimatorParameterType::Signal) {
            return values_[static_cast<std::size_t>(index)].b;
        }
    }
    const Value* v = Parameter(name, AnimatorParameterType::Bool, "GetBool");
    return v != nullptr && v->b;
}

// The trigger stays set across frames until a transition that lists it is taken or Lower clears
// it.
void Animator::Raise(const std::string& name) {
    if (Value* v = Parameter(name, AnimatorParameterType::Signal, "Raise")) v->b = true;
}

void Animator::Lower(const std::string& name) {
    if (Value* v = Parameter(name, AnimatorParameterType::Signal, "Lower")) v->b = false;
}

bool Animator::HasParameter(const std::string& name) const {
    return Bind() && controller->FindParameter(name) >= 0;
}

// Enters the state at once, without testing transitions, and restarts it if it is already playing.
void Animator::Play(const std::string& stateName) {
    if (!Bind()) {
        Warn("", "it has no controller, so it has no states");
        return;
    }
    const int index = controller->FindState(stateName);
    if (index < 0) {
        Warn("state:" + stateName, "no state '" + stateName + "'");
        return;
    }
    Enter(index);
}

std::string Animator::currentStateName() const {
    if (!Bind() || state_ < 0) return {};
    return controller->states[static_cast<std::size_t>(state_)].name;
}

// Goes past 1 for a looping clip: 3 seconds into a 2-second loop gives 1.5. A state with no clip,
// or one of zero length, counts as finished, so an exit time of up to 1 is met straight away.
double Animator::normalizedTime() const {
    if (!Bind() || state_ < 0) return 0.0;
    const AnimatorState& state = controller->states[static_cast<std::size_t>(state_)];
    if (!state.clip || state.clip->length <= 0.0f) return 1.0;
    return stateTime_ / state.clip->length;
}

void Animator::Enter(int stateIndex) {
    state_ = stateIndex;
    stateTime_ = 0.0;
    freshState_ = true;
    // Counts entries so that FireEvents notices a state being entered again, which comparing
    // state_ would miss.
    ++entries_;
}

void Animator::OnEnabled() {
    // Bind resets the state only for a new controller, so Enter is needed for a restart when the
    // object is enabled again. Parameter values are kept.
    if (Bind()) Enter(controller->defaultStateIndex());
}

void Animator::OnFrame() { Advance(world().clock().gameDelta()); }

// All conditions must hold, and the exit time too if there is one. With no conditions the exit
// time alone decides.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& c : transition.conditions) {
        const Value& v = values_[static_cast<std::size_t>(c.parameterIndex)];
        const bool isFloat = controller->parameters[static_cast<std::size_t>(c.parameterIndex)].type ==
                             AnimatorParameterType::Float;
        const float number = isFloat ? v.f : static_cast<float>(v.i);
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::True:
                holds = v.b;
                break;
            case AnimatorConditionMode::False:
                holds = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                holds = number > c.value;
                break;
            case AnimatorConditionMode::Less:
                holds = number < c.value;
                break;
            case AnimatorConditionMode::Equals:
                holds = v.i == static_cast<int>(c.value);
                break;
            case AnimatorConditionMode::NotEquals:
                holds = v.i != static_cast<int>(c.value);
                break;
        }
        if (!holds) return false;
    }
    return !transition.hasExitTime || normalizedTime() + kTimeSlack >= transition.exitTime;
}

void Animator::TakeTransition() {
    const AnimatorController& c = *controller;
    const AnimatorTransition* chosen = nullptr;
    // Transitions with fromIndex -1 start from any state and go before the current state's own;
    // within each group the first match in the list wins. Those leading to the current state are
    // skipped, otherwise a bool left on would restart it every frame.
    for (const AnimatorTransition& t : c.transitions) {
        if (t.fromIndex == -1 && t.toIndex != state_ && ConditionsHold(t)) {
            chosen = &t;
            break;
        }
    }
    if (chosen == nullptr) {
        for (const AnimatorTransition& t : c.transitions) {
            if (t.fromIndex == state_ && ConditionsHold(t)) {
                chosen = &t;
                break;
            }
        }
    }
    if (chosen == nullptr) return;
    // Only the triggers of the chosen transition are used up; others stay raised for a later
    // frame.
    for (const AnimatorCondition& condition : chosen->conditions) {
        if (c.parameters[static_cast<std::size_t>(condition.parameterIndex)].type ==
            AnimatorParameterType::Signal)
            values_[static_cast<std::size_t>(condition.parameterIndex)].b = false;
    }
    Enter(chosen->toIndex);
}

void Animator::Advance(float gameDelta) {
    if (!Bind() || state_ < 0) return;
    // The controller asset outlives this call; the state may change under an event.
    Ref<AnimatorController> playing = controller;
    // Runs before the time step, so a newly entered state gets the whole of this frame's step.
    TakeTransition();
    const AnimatorState& state = playing->states[static_cast<std::size_t>(state_)];
    // A negative speed gives a step of 0: time stands still and does not run backwards.
    const double step = std::max(0.0, static_cast<double>(gameDelta) * speed * state.speed);
    const double from = stateTime_;
    const bool includeFrom = freshState_;
    // Cleared before any event fires, because an event may enter a state and set it again.
    freshState_ = false;
    if (!state.clip) {
        stateTime_ = from + step;
        return;
    }
    Ref<AnimationClip> clip = state.clip;
    const double length = clip->length;
    double to = from + step;
    // A clip that doesn't loop stops at its length. Later frames then have from == to, an empty
    // window, so an event at the very end fires once. A looping clip's time keeps growing and is
    // not wrapped here.
    if (!clip->loop || length <= 0.0) to = std::min(to, length);
    // Stored before the events fire: an event that enters a state sets the time to 0, and storing
    // it afterwards would undo that. ApplyTracks reads it as well.
    stateTime_ = to;
    FireEvents(*clip, from, to, includeFrom);
}

void Animator::FireEvents(const AnimationClip& clip, double from, double to, bool includeFrom) {
    if (clip.events.empty()) {
        ApplyTracks(clip);
        return;
    }
    const double length = clip.length;
    // Events in the window (from, to] of the unrolled timeline, [from, to] on a state's first
    // advance; a looping clip repeats its events every `length` seconds. The clip keeps its
    // events in time order.
    std::vector<const AnimationEvent*> due;  // in firing order
    // Both ends shift by the same slack, so one window's `hi` is the next one's `lo` and an event
    // on the border fires in exactly one of them. In a fresh state `lo` falls just below `from`,
    // which lets an event at time 0 through.
    const double lo = from + (includeFrom ? -kTimeSlack : kTimeSlack);
    const double hi = to + kTimeSlack;
    if (clip.loop && length > 0.0) {
        // On a fresh state `lo` is slightly negative, and without the max the floor would give
        // loop -1.
        const auto firstLoop = static_cast<long long>(std::floor(std::max(0.0, lo) / length));
        const auto lastLoop =
            std::min(static_cast<long long>(std::floor(hi / length)), firstLoop + kMaxLoopsPerAdvance);
        // With length 0.5, from 0.4 and to 1.1, loops 0 to 2 are searched. An event at 0.25 falls
        // at 0.25, 0.75 and 1.25, and only 0.75 lies in the window.
        for (long long loop = firstLoop; loop <= lastLoop; ++loop) {
            for (const AnimationEvent& e : clip.events) {
                const double at = static_cast<double>(loop) * length + e.time;
                if (at > lo && at <= hi) due.push_back(&e);
            }
        }
    } else {
        for (const AnimationEvent& e : clip.events) {
            if (e.time > lo && e.time <= hi) due.push_back(&e);
        }
    }

    Ref<Animator> self(this);
    // Compared after each event. Once the state has been entered anew, the remaining events and
    // the tracks belong to a state that was left, so both are dropped.
    const int entries = entries_;
    for (const AnimationEvent* event : due) {
        SendEvent(*event, clip);
        // An event may have moved the state machine, or switched off or destroyed this object.
        if (!self || entries_ != entries || !isLive()) return;
    }
    ApplyTracks(clip);
}

// Calls the method on each component of the object that has one by that name, not just on the
// first.
void Animator::SendEvent(const AnimationEvent& event, const AnimationClip& clip) {
    // Refs first: a receiver may add or destroy components of this object.
    std::vector<Ref<Component>> receivers;
    for (const auto& component : object().components()) receivers.emplace_back(component.get());
    Ref<Animator> self(this);
    // Copied now because the object may be gone by the time the message is written.
    const std::string objectName = object().name();
    bool received = false;
    for (const Ref<Component>& receiver : receivers) {
        Component* target = receiver.get();
        // An earlier receiver may have destroyed this one.
        if (target == nullptr) continue;
        const MethodInfo* method = Registry::Instance().FindMethod(typeid(*target), event.functionName);
        if (method == nullptr) continue;
        received = true;
        GuardedCall([&] { method->call(*target); });
    }
    if (!received && self && FirstTime("event:" + event.functionName)) {
        Log::Error("Animation event '" + event.functionName + "' of '" + clip.assetPath() + "' on '" +
                   objectName + "': no component of the object has a method of that name.");
    }
}

void Animator::ApplyTracks(const AnimationClip& clip) {
    if (clip.tracks.empty()) return;
    double time = stateTime_;
    // The state's time runs on through the loops, so 5 seconds into a 2-second clip becomes 1.
    // Exactly 2 seconds becomes 0, the start of the next loop, while a clip that doesn't loop
    // holds its end pose.
    if (clip.loop && clip.length > 0.0f) time = std::fmod(time, static_cast<double>(clip.length));
    for (const AnimationTrack& track : clip.tracks) {
        // Looked up again on each call, so no pointer to a child is kept between frames. A path
        // that finds nothing skips its own track and the others still apply.
        Transform* target =
            (track.path.empty() || track.path == ".") ? &transform() : transform().Find(track.path);
        if (target == nullptr) {
            Warn("path:" + track.path,
                 "no object at '" + track.path + "' for a track of '" + clip.assetPath() + "'");
            continue;
        }
        track.Apply(*target, static_cast<float>(time));
    }
}

}  // namespace eng
