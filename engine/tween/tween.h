#pragma once
// One running tween or delayed call, owned by the TweenManager and reached through a
// TweenHandle (a weak reference that reads empty once the tween has completed or was killed and
// the manager let it go).
//
// A tween waits out its delay, then captures its start value (so "from its present value"
// means the value when it starts moving), and every advance applies the eased fraction of the
// way to its end. It is playing from creation until it completes or is killed. Game-time tweens
// advance by the frame's scaled delta times the manager's timeScale; real-time tweens
// (UseRealTime(true)) by the unscaled delta.
//
// A tween bound to a target (a transform, a component) is killed, without completing, once the
// target is destroyed: a plot destroyed mid-tween stops its tweens instead of writing into freed
// objects.
#include <functional>
#include <memory>

#include "engine/core/ref.h"
#include "engine/tween/ease.h"

namespace eng {

class Tween : public Trackable {
public:
    // Called once when the tween starts moving: captures the start value and returns the step
    // that applies an eased fraction (0..1, may overshoot for back and elastic eases).
    using Starter = std::function<std::function<void(float eased)>()>;

    Tween(float duration, Starter starter, std::shared_ptr<Lifeline> target);

    // Builders; each returns the tween for chaining.
    Tween& WithEase(Ease ease);
    Tween& WithDelay(float seconds);
    Tween& UseRealTime(bool realTime);  // true: unscaled time, no time scale applies
    // A real-time tween that stands still while the game is paused (gameplay's own delays).
    Tween& PausesWithGame(bool pauses) {
        pausesWithGame_ = pauses;
        return *this;
    }
    Tween& OnDone(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);  // after each applied step

    // Stops the tween. With `complete`, it first jumps to its end value and runs OnDone.
    void Kill(bool complete = false);
    // Jumps to the end and completes now (Kill(true)).
    void Complete() { Kill(true); }

    bool IsPlaying() const { return !finished_; }
    bool IsComplete() const { return completed_; }
    bool realTime() const { return realTime_; }
    bool pausesWithGame() const { return pausesWithGame_; }
    float duration() const { return duration_; }
    float delay() const { return delay_; }
    Ease ease() const { return ease_; }
    float elapsed() const { return static_cast<float>(elapsed_); }  // seconds since creation, delay included
    bool IsBoundTo(const Trackable& target) const;

private:
    friend class TweenManager;

    // Moves the tween on by `delta` seconds; false once it has finished.
    bool Advance(float delta);
    void ApplyFraction(float linear);
    void Finish(bool runCompletion);
    bool TargetGone() const { return target_ && target_->target == nullptr; }

    float duration_;
    float delay_ = 0.0f;
    // Double, and due within a microsecond: sixty frames of 1/60 s summed in float fall short of
    // one second, and a one-second delay would fire a frame late.
    double elapsed_ = 0.0;
    Ease ease_ = kDefaultEase;
    bool realTime_ = false;
    bool pausesWithGame_ = false;
    bool started_ = false;
    bool finished_ = false;
    bool completed_ = false;
    Starter starter_;
    std::function<void(float)> step_;
    std::function<void()> onComplete_;
    std::function<void()> onUpdate_;
    std::shared_ptr<Lifeline> target_;  // null for tweens without a target
};

using TweenHandle = Ref<Tween>;

// Safe on an empty handle: callers kill "the tween, if any".
inline void KillTween(const TweenHandle& tween, bool complete = false) {
    if (Tween* t = tween.get()) t->Kill(complete);
}
inline bool IsTweenPlaying(const TweenHandle& tween) {
    const Tween* t = tween.get();
    return t != nullptr && t->IsPlaying();
}

}  // namespace eng
