#include "game/minigames/cleaning/destroyable_part.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace {

// The release: motionless for a moment, then normal damping.
constexpr float kHoldDrag = 1000.0f;
constexpr float kHoldSeconds = 0.1f;
constexpr float kFallDrag = 1.0f;
constexpr float kFallAngularDrag = 0.5f;

}  // namespace

void DestroyablePart::OnTriggerEnter(eng::Collider& /*other*/) { isDynamic = false; }

void DestroyablePart::OnCollisionEnter(const eng::Collision& /*collision*/) {
    if (isDynamic) return;
    if (destroyAtCollision) {
        world().Destroy(gameObject());
        return;
    }
    isDynamic = true;
    eng::Ref<eng::Rigidbody> body(gameObject().GetComponent<eng::Rigidbody>());
    body->drag = kHoldDrag;
    body->angularDrag = kHoldDrag;
    body->isKinematic = false;
    world().tweens().DelayedCall(kHoldSeconds, [body] {
        body->drag = kFallDrag;
        body->angularDrag = kFallAngularDrag;
    });
}
