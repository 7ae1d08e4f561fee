/*
 * Catches a car on contact by adding a hinge joint to it, and later lets it go, while a marker on
 * the surface below shows the aim. The catch stores the joint in objectJoint, which both ways of
 * letting go rely on: BreakJoint weakens and detaches it, and the CarHasLanded event destroys it.
 * The marker runs separately: SetAimScale shrinks and spins it, the end of the shrinking turns it
 * to the bind colour, and KillScalingTween puts it back to full size and the unbind colour.
 */
#include "game/minigames/removal/magnete_controller.h"

#include "engine/physics/contact.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_manager.h"
#include "game/core/assets_configuration.h"
#include "game/core/event_names.h"
#include "game/core/messenger.h"
#include "game/core/while_alive.h"
#include "game/minigames/removal/car.h"
#include "game/services/haptics_manager.h"

void MagneteController::OnEnabled() {
    subscription_.Listen(EventName::CarHasLanded, this, &MagneteController::DestroyJoint);
}

void MagneteController::OnFirstFrame() {
    SetAimColor(AssetsConfiguration::instance()->unBindColor);
    if (!aimTR) return;
    aimTR->SetLocalScale(glm::vec3(1.0f));
    // GLM takes w first, so this is the identity rotation.
    aimTR->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void MagneteController::SetAimColor(const glm::vec4& color) {
    if (!aimTR) return;
    if (auto* sprite = aimTR->object().FindInTree<eng::SpriteRenderer>(true)) sprite->color = color;
}

void MagneteController::UpdateAimPosition() {
    if (!aimTR) return;
    eng::RayHit hit;
    const int mask = eng::LayerSet::Named("Default", "Paint", "Car");
    // Cast straight down in world space, however the magnet is tilted; on a miss the marker stays
    // at its last place.
    if (eng::Physics::CastRay(transform().position(), glm::vec3(0.0f, -1.0f, 0.0f), hit, kAimRayLength, mask))
        aimTR->SetPosition(hit.point);
}

void MagneteController::SetAimScale(float time) {
    if (!aimTR) return;
    auto& tweens = eng::Tweens(world());
    scaleTween =
        tweens.Scale(*aimTR, kAimShrunkScale, time).OnDone(WhileAlive(*this, [](MagneteController& m) {
            // The spin has its own duration, so it is stopped here when the shrinking ends first,
            // leaving the marker at the angle it has reached.
            eng::KillTween(m.spinTween_);
            HapticsManager::instance()->TriggerLightImpact();
            m.SetAimColor(AssetsConfiguration::instance()->bindColor);
        }));
    spinTween_ = tweens.RotateBy(*aimTR, glm::vec3(0.0f, 360.0f, 0.0f), kAimSpinTime);
}

void MagneteController::KillScalingTween() {
    eng::KillTween(scaleTween);
    SetAimColor(AssetsConfiguration::instance()->unBindColor);
    if (!aimTR) return;
    aimTR->SetLocalScale(glm::vec3(1.0f));
    aimTR->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void MagneteController::SetActiveAim(bool show) {
    if (!aimTR) return;
    // A request to hide is dropped while the marker is shrinking, not postponed: the caller has to
    // ask again. Showing is never held back.
    if (!show && eng::IsTweenPlaying(scaleTween)) return;
    aimTR->object().Switch(show);
}

void MagneteController::OnContactBegin(const eng::Contact& contact) {
    eng::SceneObject* other = contact.object.get();
    // A released car gets its car layer back while the old joint may still be on it; the hinge
    // check keeps a touch in that interval from adding a second one.
    if (other != nullptr && other->layer() == kCarLayer && other->Find<eng::HingeJoint>() == nullptr) {
        HapticsManager::instance()->TriggerLightImpact();
        if (Car* car = other->Find<Car>()) car->isOnMagnet = true;
        eng::HingeJoint& joint = other->AddComponent<eng::HingeJoint>();
        objectJoint = eng::Ref<eng::HingeJoint>(joint);
        // Where the magnet touches: the middle of its underside. The anchor is a point of the
        // car's own frame, so the point is taken into it; the car stays where it hangs.
        const eng::Transform& magnet = transform();
        // Half the magnet's height down its own up axis: upright at y 5 with a y scale of 0.4,
        // this gives y 4.8.
        const glm::vec3 touching = magnet.position() + magnet.up() * (-magnet.localScale().y) / 2.0f;
        joint.anchor = other->transform().PointToLocal(touching);
        joint.attachedBody = eng::Ref<eng::RigidBody>(object().Find<eng::RigidBody>());
        // Locked by its limits at the angle it was caught in; the spring has no pull of its own.
        joint.limited = true;
        joint.sprung = true;
        carRB = joint.attachedBody;
        other->SetLayer(kCarriedLayer);
        Messenger<bool>::Broadcast(EventName::OnObjectTouched, true);
    } else {
        Messenger<bool>::Broadcast(EventName::OnObjectTouched, false);
    }
    HapticsManager::instance()->TriggerMediumImpact();
}

void MagneteController::BreakJoint() {
    if (!objectJoint) return;
    // The release happens in the routine's first step; the second step only ends it.
    StartRoutine([this, step = 0]() mutable {
        if (step++ > 0) return eng::Wait::Done();
        BreakJointCoroutine();
        return eng::Wait::NextFrame();
    });
}

void MagneteController::BreakJointCoroutine() {
    // Checked again because the joint may have been destroyed between the request and this step.
    if (!objectJoint) return;
    eng::HingeJoint& joint = *objectJoint;
    joint.breakingForce = kReleaseBreakForce;
    eng::SceneObject& car = joint.object();
    if (Car* component = car.Find<Car>()) component->isOnMagnet = false;
    car.SetLayer(kCarLayer);
    joint.attachedBody = {};
}

void MagneteController::DestroyJoint(bool /*onland*/) {
    // Only the joint component goes, the car object stays; the event's flag makes no difference.
    if (objectJoint) world().Destroy(*objectJoint);
}
