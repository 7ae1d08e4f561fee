#pragma once
// The pool's progress meter over the paintable surface's change counter. Its counting is
// switched on when the pool subtask starts and off by the done button or once the pool is
// clean. Progress maps the counter's ratio from the lowest value seen (the stained pool) up
// to 1 (all clean) onto 0..1, is announced every frame while counting ("OnGUIProgressChanged",
// never a progress of exactly 0), and ticks a light haptic at every tenth.
#include "engine/core/ref.h"
#include "engine/paint/paint_counter.h"
#include "engine/scene/component.h"

class PaintChangeProgress : public eng::Component {
public:
    eng::Ref<eng::ChangeCounter> changeCounter;  // found on this object on creation
    float startRatio = 1.0f;                     // lowest ratio seen
    float currentRatio = 0.0f;                   // last ratio that was not a new low
    float progress = 0.0f;
    bool calculateProgress = false;
    float tmp = -1.0f;  // last ratio read
    float hapticsPercentage = 0.1f;
    float hapticsFrequency = 0.1f;

    void OnCreate() override;
    void OnFrame() override;

    void StartUpdatingProgress() { calculateProgress = true; }
    // One progress step.
    void GetCurrentProgress();
};
