/*
 * Runs a single tween: the builder calls set it up, Advance adds up time until the delay has
 * passed, and ApplyFraction captures the start value on its first step and applies the eased
 * progress. Completion, a kill, a lost target and a thrown exception all end in Finish, which
 * takes effect once. After that finished_ turns further Advance and Kill calls into no-ops.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <utility>

#include "engine/core/guard.h"

namespace eng {

Tween::Tween(float duration, Starter starter, std::shared_ptr<Lifeline> target)
    : duration_(std::max(0.0f, duration)), starter_(std::move(starter)), target_(std::move(target)) {}

Tween& Tween::WithEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::WithDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::UseRealTime(bool realTime) {
    realTime_ = realTime;
    return *this;
}

Tween& Tween::OnDone(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    onUpdate_ = std::move(callback);
    return *this;
}

bool Tween::IsBoundTo(const Trackable& target) const { return target_ && target_->target == &target; }

void Tween::Kill(bool complete) {
    if (finished_) return;
    // A tween that has not started yet still runs its starter here. If a setter throws,
    // ApplyFraction has already finished the tween, and the Finish below does nothing, so OnDone
    // is not called.
    if (complete && !TargetGone()) ApplyFraction(1.0f);
    Finish(complete);
}

bool Tween::Advance(float delta) {
    if (finished_) return false;
    if (TargetGone()) {
        Finish(false);
        return false;
    }
    constexpr double kDueTolerance = 1e-6;
    elapsed_ += delta;
    if (elapsed_ + kDueTolerance < delay_) return true;
    // With a delay of 0.5 s and a duration of 2 s, 1.5 s elapsed gives 1.0 s of movement and a
    // linear value of about 0.5.
    const double moving = elapsed_ - delay_ + kDueTolerance;
    const float linear = duration_ <= 0.0f ? 1.0f : static_cast<float>(std::min(1.0, moving / duration_));
    ApplyFraction(linear);
    if (!finished_ && linear >= 1.0f) Finish(true);
    return !finished_;
}

void Tween::ApplyFraction(float linear) {
    // A setter or callback that throws ends this tween (logged), never the frame.
    const bool ok = GuardedCall([&] {
        if (!started_) {
            started_ = true;
            if (starter_) step_ = starter_();
        }
        if (step_) step_(EaseValue(ease_, linear));
        if (onUpdate_) onUpdate_();
    });
    if (!ok) Finish(false);
}

void Tween::Finish(bool runCompletion) {
    if (finished_) return;
    finished_ = true;
    completed_ = runCompletion;
    if (runCompletion && onComplete_) {
        // Moved out first: the callback may start new tweens or drop the last handle to this one.
        auto callback = std::move(onComplete_);
        GuardedCall(callback);
    }
}

}  // namespace eng
