#pragma once
// A piece of a breakable prop. It ignores hits until a trigger arms it (isDynamic false); the
// first hit after that either destroys it (destroyAtCollision) or releases it: the piece turns
// dynamic, held almost still by a heavy drag for a tenth of a second (real time), then falls
// and tumbles under normal damping. The piece needs a rigid body, kinematic until released.
#include "engine/scene/component.h"

class DestroyablePart : public eng::Component {
public:
    bool freeItem = false;  // authored; nothing depends on it
    bool destroyAtCollision = false;
    bool isDynamic = true;  // true: not armed yet, or already released

    void OnTriggerBegin(eng::Collider& other) override;
    void OnContactBegin(const eng::Contact& contact) override;
};
