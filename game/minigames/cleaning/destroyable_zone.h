#pragma once
// The trigger zone that decides, when a prop is created, which of its pieces may break: the
// pieces it overlaps then are armed (DestroyablePart). Its collider is off from creation, on
// from the zone's first frame, and off for good once the application has run more than ten
// frames and at least one physics step has seen the zone on.
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"

class DestroyableZone : public eng::Component {
public:
    bool isOn = false;
    eng::Ref<eng::Collider> collider;  // the zone's own; found on creation when not authored

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFixedStep() override;
    void OnFrame() override;

private:
    // The physics step runs before the first frame's update: without this wait a zone created
    // late (every plot is) would go off before any step had seen it, arming nothing.
    bool steppedWhileOn_ = false;
};
