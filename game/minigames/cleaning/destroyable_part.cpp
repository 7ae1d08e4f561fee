/*
 * Uses isDynamic as a latch: it starts true, a trigger clears it and the next contact sets it
 * again, so further contacts return at once until another trigger clears it.
 */
#include "game/minigames/cleaning/destroyable_part.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_manager.h"

namespace {

// The release: motionless for a moment, then normal damping.
constexpr float kHoldDrag = 1000.0f;
constexpr float kHoldSeconds = 0.1f;
constexpr float kFallDrag = 1.0f;
constexpr float kFallAngularDrag = 0.5f;

}  // namespace

void DestroyablePart::OnTriggerBegin(eng::Collider& /*other*/) { isDynamic = false; }

void DestroyablePart::OnContactBegin(const eng::Contact& /*contact*/) {
    if (isDynamic) return;
    // This case returns before the body is looked up, so only a piece that is released makes use
    // of one.
    if (destroyAtCollision) {
        world().Destroy(object());
        return;
    }
    isDynamic = true;
    eng::Ref<eng::RigidBody> body(object().Find<eng::RigidBody>());
    body->drag = kHoldDrag;
    body->angularDrag = kHoldDrag;
    body->kinematic = false;
    // The delayed call captures the body's reference and not this component, so it does not depend
    // on the component still existing.
    eng::Tweens(world()).CallAfterInPlay(kHoldSeconds, [body] {
        body->drag = kFallDrag;
        body->angularDrag = kFallAngularDrag;
    });
}
