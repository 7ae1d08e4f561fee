#pragma once
// The crane's magnet (its object carries its own rigid body and collider) and the aim marker on
// the ground below it.
//
// The marker follows the ground straight under the magnet (a ray against "Default", "Paint"
// and "Car"). While a press waits to lower the crane, the marker shrinks to 0.75 and spins once;
// when the shrink completes it knocks lightly and takes the bind colour; letting go puts it
// back (unbind colour, full size, unturned).
//
// Every contact the magnet begins reports "OnObjectTouched": true when it caught a car (an
// object on layer 12 without a hinge joint yet), false for anything else. A caught car gets a
// hinge joint to the magnet's body, is marked as on the magnet and moves to layer 2, where the
// aim ray does not see it. The joint is anchored where the magnet touches the car (the middle
// of the magnet's underside, in the car's own frame), so the car hangs where it was caught.
//
// Releasing (BreakJoint) marks the car free and puts it back on layer 12, then lets go of the
// magnet: the joint ties the car to its place in the world with a break force of 1 N, which
// the car's weight breaks in the next physics step, removing the joint. "CarHasLanded"
// destroys whatever joint is left.
#include "engine/core/ref.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "game/core/subscription.h"

class MagneteController : public eng::Component {
public:
    static constexpr int kCarLayer = 12;
    static constexpr int kCarriedLayer = 2;  // ignored by ray casts
    static constexpr float kAimRayLength = 50.0f;
    static constexpr float kAimShrunkScale = 0.75f;
    static constexpr float kAimSpinTime = 0.5f;
    static constexpr float kReleaseBreakForce = 1.0f;

    eng::Ref<eng::Transform> aimTR;
    eng::TweenHandle scaleTween;
    eng::Ref<eng::HingeJoint> objectJoint;  // on the caught car; empty once broken or destroyed
    eng::Ref<eng::RigidBody> carRB;         // the joint's connected body as attached: the magnet's own

    void OnEnabled() override;
    void OnFirstFrame() override;
    void OnContactBegin(const eng::Contact& contact) override;

    void UpdateAimPosition();
    void SetAimScale(float time);
    void KillScalingTween();
    void SetActiveAim(bool show);
    void BreakJoint();
    void DestroyJoint(bool onland);

private:
    // The car on the joint lets go of the magnet; the routine ends a frame later.
    void BreakJointCoroutine();
    void SetAimColor(const glm::vec4& color);

    Subscription subscription_{*this};
    eng::TweenHandle spinTween_;
};
