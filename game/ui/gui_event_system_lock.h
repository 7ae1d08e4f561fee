#pragma once
// Blocks all UI input for a short time after a button press, so that a double tap cannot
// trigger two screens. It sits on the object that carries the UI input dispatcher and disables
// it while locked. The first lock of a scene becomes `instance`; a later one destroys its own
// object.
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_input.h"

class GUIEventSystemLock : public eng::Component {
public:
    static inline eng::Ref<GUIEventSystemLock> instance;

    float lockTimer = 0.2f;  // seconds of real time
    bool locked = false;

    void OnCreate() override;

    // Locks for lockTimer; a lock already running is not extended.
    void LockForTime();
    // Locks until Unlock.
    void Lock();
    void Unlock();

private:
    eng::Ref<eng::UiInput> es;
};
