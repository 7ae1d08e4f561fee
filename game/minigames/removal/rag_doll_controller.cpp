/*
 * Switches a character's bodies between physics and animation through their kinematic flags,
 * freezes a ragdoll that has come to rest, and blends it back into its lying pose. Everything here
 * shares the index of allRigidbodies: poses are recorded, checked and applied by position in that
 * list, so its order must not change between recording a pose and using it. OnWakeUp hands the
 * bones back from physics but leaves the animator alone, because the stand-up routine switches it
 * on as its last act.
 */
#include "game/minigames/removal/rag_doll_controller.h"

#include <stdexcept>
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/core/gameplay_configuration.h"

namespace {

// Normalised linear interpolation, the short way round.
glm::quat Nlerp(const glm::quat& a, glm::quat b, float t) {
    // b and -b are the same rotation. With the dot product at zero or above, the blend of two unit
    // quaternions never gets shorter than about 0.71, so normalize has no near-zero length to
    // divide by.
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(glm::quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                                    a.z + (b.z - a.z) * t));
}

// A pose list shorter than the bone list is broken content: the error reaches the frame loop's log.
void CheckPoseLength(const std::vector<glm::quat>& pose, std::size_t bones, const char* which) {
    // A longer list passes, its surplus entries unused, since the loops run over the bones: 10
    // rotations for 12 bones throw, 14 do not.
    if (pose.size() < bones) {
        throw std::out_of_range(std::string(which) + " holds " + std::to_string(pose.size()) +
                                " rotations for " + std::to_string(bones) + " bones");
    }
}

}  // namespace

void RagDollController::OnCreate() { myAnimator = object().FindInTree<eng::Animator>(); }

void RagDollController::OnEnabled() {
    if (!ragdollSetupComplete) SetupRagDoll();
}

void RagDollController::SetupRagDoll() {
    allRigidbodies.clear();
    for (eng::RigidBody* body : object().FindAllInTree<eng::RigidBody>()) allRigidbodies.emplace_back(*body);
    allHingeJoints.clear();
    for (eng::HingeJoint* joint : object().FindAllInTree<eng::HingeJoint>())
        allHingeJoints.emplace_back(*joint);
    ragdollSetupComplete = true;
    SaveTposeRotation();
}

void RagDollController::SaveTposeRotation() {
    // Running the setup again keeps the first recording, so a pose already bent by physics cannot
    // replace it.
    if (tposeRotations) return;
    tposeRotations.emplace();
    for (const auto& body : allRigidbodies) tposeRotations->push_back(body->transform().rotation());
}

void RagDollController::RestoreTpose() {
    // With nothing recorded the pose is empty, and the check below throws as soon as there is one
    // body.
    const std::vector<glm::quat>& pose = tposeRotations ? *tposeRotations : std::vector<glm::quat>{};
    CheckPoseLength(pose, allRigidbodies.size(), "tposeRotations");
    for (std::size_t i = 0; i < allRigidbodies.size(); ++i)
        allRigidbodies[i]->transform().SetRotation(pose[i]);
}

void RagDollController::SaveOnGroundPose() {
    onGroundRotations.clear();
    for (const auto& body : allRigidbodies) onGroundRotations.push_back(body->transform().rotation());
}

void RagDollController::RestoreOnGroundPose() {
    CheckPoseLength(onGroundRotations, allRigidbodies.size(), "onGroundRotations");
    // The rotations are world ones, so a parent has to be set before its children; turning it
    // later would carry them out of their pose.
    for (std::size_t i = 0; i < allRigidbodies.size(); ++i) {
        allRigidbodies[i]->transform().SetRotation(onGroundRotations[i]);
    }
}

void RagDollController::OnFrame() {
    if (!isRagdoll) {
        restTime_ = 0.0f;
        return;
    }
    if (frozen_) return;
    // At rest is the hips lying still: a drunk let go still sliding or rolling is left to stop.
    const eng::RigidBody* hips = hipsTransform ? hipsTransform->object().Find<eng::RigidBody>() : nullptr;
    // Without a hips body the speed test is skipped and the character counts as lying.
    if (hips != nullptr && glm::length(hips->velocity) > kRestSpeed) {
        restTime_ = 0.0f;
        return;
    }
    restTime_ += world().clock().gameDelta();
    if (restTime_ < kRestSeconds) return;
    // isRagdoll stays true while frozen, which is how Thaw knows to give the bones back to
    // physics.
    frozen_ = true;
    for (const auto& body : allRigidbodies) {
        if (body) body->kinematic = true;
    }
}

void RagDollController::Thaw() {
    // Restarted even when nothing is frozen: a touch after 1.9 seconds of rest puts the freeze off
    // by the full two seconds again.
    restTime_ = 0.0f;
    if (!frozen_) return;
    frozen_ = false;
    if (!isRagdoll) return;
    for (const auto& body : allRigidbodies) {
        if (body) body->kinematic = false;
    }
}

void RagDollController::TurnToRagDoll(bool toRagdoll, bool setAnimator) {
    frozen_ = false;
    restTime_ = 0.0f;
    for (const auto& body : allRigidbodies) body->kinematic = !toRagdoll;
    isRagdoll = toRagdoll;
    if (setAnimator && myAnimator) myAnimator->SetEnabled(!toRagdoll);
}

void RagDollController::OnWakeUp() {
    object().VisitDepthFirst(true, [](eng::SceneObject& o) {
        o.SetLayer(0);
        return true;
    });
    TurnToRagDoll(false, false);
}

void RagDollController::SetTransformToRagdollPostion() {
    // Read before the root moves, since moving the root carries the hips along.
    const glm::vec3 hips = hipsTransform->position();
    transform().SetPosition({hips.x, 0.0f, hips.z});
    hipsTransform->SetPositionInParent({0.0f, hipsTransform->positionInParent().y, 0.0f});
    standUp_ = StartRoutine("RestoreOnGroundPoseWithAnim");
}

std::unique_ptr<eng::Routine> RagDollController::RestoreOnGroundPoseWithAnim() {
    return std::make_unique<RestoreOnGroundPoseWithAnimRoutine>(*this);
}

eng::Wait RestoreOnGroundPoseWithAnimRoutine::Step() {
    RagDollController& c = *controller_;
    if (!started_) {
        started_ = true;
        timer = 0.0f;
        animTime = GameplayConfiguration::instance()->ToGroundPoseAnimTime;
        startRot.clear();
        for (const auto& body : c.allRigidbodies) startRot.push_back(body->transform().rotation());
        startHipsPos = c.hipsTransform->positionInParent();
        endHipsPos = glm::vec3(0.0f);
        // Checked before any bone turns, because the blend below indexes the list unchecked.
        CheckPoseLength(c.onGroundRotations, c.allRigidbodies.size(), "onGroundRotations");
    }
    // Tested before the timer advances, so the full pose gets a frame of its own. With animTime
    // 0.5 and frames of 0.2 seconds, t runs 0.4, 0.8, 1.0, and the fourth step ends the routine.
    if (timer >= animTime) {
        c.RestoreOnGroundPose();
        if (c.myAnimator) c.myAnimator->SetEnabled(true);
        return eng::Wait::Done();
    }
    timer += c.world().clock().gameDelta();
    const float t = glm::clamp(animTime > 0.0f ? timer / animTime : 1.0f, 0.0f, 1.0f);
    for (std::size_t i = 0; i < c.allRigidbodies.size(); ++i) {
        c.allRigidbodies[i]->transform().SetRotation(Nlerp(startRot[i], c.onGroundRotations[i], t));
    }
    c.hipsTransform->SetPositionInParent(startHipsPos + (endHipsPos - startHipsPos) * t);
    return eng::Wait::NextFrame();
}
