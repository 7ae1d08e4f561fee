#pragma once
// The one place that changes how fast game time runs. A scale is always applied to three
// clocks together: the engine's time scale, the tweens' global time scale and the fixed
// physics step (scaled by the same factor, so physics keeps its steps per scaled second).
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

class TimeManager : public eng::Component {
public:
    static inline eng::Ref<TimeManager> instance;

    float currentTimeScale = 1.0f;
    float debugTimeScale = 1.0f;
    bool fixedStepOnly = false;

    void OnCreate() override;

    // Applies `slow` to the three clocks at once.
    void SetSlowMO(float slow);
    void ResetSlowMo() { SetSlowMO(1.0f); }
    // Eases to `slow` over `animTime` (> 0) seconds of real time, replacing a running ease.
    void SetSlowMO(float slow, float animTime);
    void SetSlowMo_Debug();

private:
    float startFixedDeltaTime = 0.02f;   // the fixed physics step at scale 1
    eng::RoutineHandle slowMoCoroutine;  // the running ease, if any

    class SetSlowMoInTime;
};
