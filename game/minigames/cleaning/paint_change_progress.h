#pragma once
// The pool's progress meter over the paintable surface's change counter. Its counting is
// switched on when the pool subtask starts and off by the done button.
#include "engine/scene/component.h"

class PaintChangeProgress : public eng::Component {
public:
    float startRatio = 1.0f;
    float currentRatio = 0.0f;
    float progress = 0.0f;
    bool calculateProgress = false;
    float tmp = -1.0f;
    float hapticsPercentage = 0.1f;
    float hapticsFrequency = 0.1f;
};
