/*
 * Owns the running tweens, advances them from a World hook, and builds the usual transform tweens
 * and delayed calls on top of Add. A tween added while Advance is running goes to pending_ and
 * gets its first step in the next Advance. Killing only marks a tween as finished; Advance erases
 * it after its loop, so indexes stay valid while callbacks run.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <utility>

#include "engine/scene/transform.h"

namespace eng {

TweenManager::TweenManager(World& world) {
    // The hook captures this manager and the world by address, so both must outlive its last call.
    world.AddAdvanceHook([this, &world] {
        Advance(world.clock().gameDelta(), world.clock().realDelta(), world.clock().gamePaused());
    });
}

Tween& TweenManager::Add(float duration, Tween::Starter starter, const Trackable* target) {
    auto tween = std::make_unique<Tween>(duration, std::move(starter),
                                         target != nullptr ? target->lifeline() : nullptr);
    Tween& added = *tween;
    (advancing_ ? pending_ : tweens_).push_back(std::move(tween));
    // The reference survives the move from pending_ to tweens_, because only the unique_ptr moves.
    // It ends when Advance erases the finished tween.
    return added;
}

void TweenManager::Advance(float scaledDelta, float unscaledDelta, bool gamePaused) {
    advancing_ = true;
    const float gameDelta = scaledDelta * timeScale;
    // Index loop: callbacks add to pending_, never to tweens_, so the vector stays put.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Tween& tween = *tweens_[i];
        if (!tween.realTime()) {
            tween.Advance(gameDelta);
        } else {
            // A pausing tween is advanced by zero, not skipped, so it still notices that its
            // target was destroyed.
            tween.Advance(gamePaused && tween.pausesWithGame() ? 0.0f : unscaledDelta);
        }
    }
    advancing_ = false;
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return !t->IsPlaying(); });
    for (auto& tween : pending_) tweens_.push_back(std::move(tween));
    pending_.clear();
}

Tween& TweenManager::Move(Transform& transform, const glm::vec3& end, float duration) {
    Ref<Transform> t(transform);
    return To<glm::vec3>([t] { return t->position(); }, [t](const glm::vec3& p) { t->SetPosition(p); }, end,
                         duration, &transform);
}

Tween& TweenManager::MoveY(Transform& transform, float endY, float duration) {
    Ref<Transform> t(transform);
    return To<float>([t] { return t->position().y; },
                     [t](float y) {
                         // The position is read afresh at each step, so x and z stay free for
                         // other code to change meanwhile.
                         glm::vec3 p = t->position();
                         p.y = y;
                         t->SetPosition(p);
                     },
                     endY, duration, &transform);
}

Tween& TweenManager::LocalMove(Transform& transform, const glm::vec3& end, float duration) {
    Ref<Transform> t(transform);
    return To<glm::vec3>([t] { return t->positionInParent(); },
                         [t](const glm::vec3& p) { t->SetPositionInParent(p); }, end, duration, &transform);
}

Tween& TweenManager::Scale(Transform& transform, const glm::vec3& end, float duration) {
    Ref<Transform> t(transform);
    return To<glm::vec3>([t] { return t->localScale(); }, [t](const glm::vec3& s) { t->SetLocalScale(s); },
                         end, duration, &transform);
}

namespace {

// Rotation tweens interpolate quaternions; an overshooting ease extrapolates along the same arc.
Tween::Starter SlerpStarter(Ref<Transform> t, glm::quat end, bool local) {
    return [t, end, local]() -> std::function<void(float)> {
        const glm::quat start = local ? t->localRotation() : t->rotation();
        return [t, start, end, local](float f) {
            // glm::slerp takes the shorter arc, so an end more than half a turn away is reached
            // the other way round.
            const glm::quat q = glm::slerp(start, end, f);
            if (local) {
                t->SetLocalRotation(q);
            } else {
                t->SetRotation(q);
            }
        };
    };
}

}  // namespace

Tween& TweenManager::Rotate(Transform& transform, const glm::vec3& endEuler, float duration) {
    return Add(duration, SlerpStarter(Ref<Transform>(transform), EulerToQuat(endEuler), false), &transform);
}

Tween& TweenManager::LocalRotate(Transform& transform, const glm::vec3& endEuler, float duration) {
    return Add(duration, SlerpStarter(Ref<Transform>(transform), EulerToQuat(endEuler), true), &transform);
}

Tween& TweenManager::RotateBy(Transform& transform, const glm::vec3& deltaEuler, float duration) {
    Ref<Transform> t(transform);
    auto starter = [t, deltaEuler]() -> std::function<void(float)> {
        const glm::quat start = t->rotation();
        // Scaling the angles, not slerping to an end, keeps long turns whole: a delta of 720 on
        // one axis gives 180 at f = 0.25. Multiplying on the left of start applies the turn about
        // the fixed axes, not the object's own.
        return [t, start, deltaEuler](float f) { t->SetRotation(EulerToQuat(deltaEuler * f) * start); };
    };
    return Add(duration, std::move(starter), &transform);
}

// A tween of zero duration with no starter: once the delay is over its progress is 1 at once and
// OnDone runs. It has no target, so Kill(target) cannot reach it, and it runs on through a pause
// unless the caller adds PausesWithGame(true).
Tween& TweenManager::CallAfter(float delay, std::function<void()> callback) {
    return Add(0.0f, nullptr, nullptr).WithDelay(delay).UseRealTime(true).OnDone(std::move(callback));
}

int TweenManager::Kill(const Trackable& target, bool complete) {
    int killed = 0;
    for (auto* list : {&tweens_, &pending_}) {
        // With complete set, callbacks may add tweens during this loop. The size is read again
        // each time, so new ones bound to the same target are killed and counted too.
        for (std::size_t i = 0; i < list->size(); ++i) {
            Tween& tween = *(*list)[i];
            if (tween.IsPlaying() && tween.IsBoundTo(target)) {
                tween.Kill(complete);
                ++killed;
            }
        }
    }
    return killed;
}

void TweenManager::KillAll() {
    for (auto* list : {&tweens_, &pending_}) {
        for (std::size_t i = 0; i < list->size(); ++i) (*list)[i]->Kill(false);
    }
}

int TweenManager::playingCount() const {
    int count = 0;
    for (const auto* list : {&tweens_, &pending_}) {
        // Finished tweens stay in the lists until the next Advance, so the list sizes would count
        // too many.
        count += static_cast<int>(
            std::count_if(list->begin(), list->end(), [](const auto& t) { return t->IsPlaying(); }));
    }
    return count;
}

}  // namespace eng
