#include "game/core/time_manager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/platform/number_text.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_manager.h"
#include "game/core/first_instance.h"

// The ease routine: measured in real time so that it is not slowed by the scale it changes.
// It starts from the scale in force when it is made; its first step runs in the same frame.
class TimeManager::SetSlowMoInTime final : public eng::Routine {
public:
    SetSlowMoInTime(TimeManager& owner, float endSlowMo, float animTime)
        : owner_(owner),
          endSlowMo_(endSlowMo),
          animTime_(animTime),
          startSlowMo_(owner.currentTimeScale),
          animEndTime_(owner.world().clock().realTime() + animTime) {}

    eng::Wait Step() override {
        const eng::FrameClock& clock = owner_.world().clock();
        if (clock.realTime() > animEndTime_) {
            owner_.SetSlowMO(endSlowMo_);
            eng::Log::Message("SetSlowMo: " + eng::NumberText(endSlowMo_) + " DONE");
            return eng::Wait::Done();
        }
        realTimeTimer_ += clock.realDelta();
        const float t = std::clamp(realTimeTimer_ / animTime_, 0.0f, 1.0f);
        owner_.SetSlowMO(startSlowMo_ + (endSlowMo_ - startSlowMo_) * t);
        return eng::Wait::NextFrame();
    }

private:
    TimeManager& owner_;  // owns this routine through the scheduler; outlives it
    float endSlowMo_;
    float animTime_;
    float startSlowMo_;
    double animEndTime_;  // on the real-time clock
    float realTimeTimer_ = 0.0f;
};

void TimeManager::OnCreate() {
    if (!ClaimFirstInstance(instance, *this)) world().Destroy(object());
    SetSlowMO(1.0f);
}

void TimeManager::SetSlowMO(float slow) {
    currentTimeScale = slow;
    eng::World& w = world();
    eng::Tweens(w).timeScale = slow;
    w.clock().SetTimeScale(slow);
    w.clock().SetFixedStep(startFixedDeltaTime * slow);
}

void TimeManager::SetSlowMO(float slow, float animTime) {
    // The interpolation divides by animTime.
    if (!(animTime > 0.0f)) throw std::invalid_argument("SetSlowMO: animTime must be greater than 0");
    if (slowMoCoroutine) StopRoutine(slowMoCoroutine);
    slowMoCoroutine = StartRoutine(std::make_unique<SetSlowMoInTime>(*this, slow, animTime));
}

void TimeManager::SetSlowMo_Debug() {
    currentTimeScale = debugTimeScale;
    eng::World& w = world();
    if (fixedStepOnly) {
        w.clock().SetFixedStep(debugTimeScale * startFixedDeltaTime);
    } else {
        eng::Tweens(w).timeScale = debugTimeScale;
        w.clock().SetTimeScale(debugTimeScale);
        w.clock().SetFixedStep(startFixedDeltaTime * debugTimeScale);
    }
}
