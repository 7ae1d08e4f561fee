#pragma once
// The two modes of a character whose bones carry rigid bodies, colliders and hinge joints (a
// drunk): ragdoll, where physics moves the bones and the animator is off, and animated, where
// the bones are kinematic and the animator moves them. Sits on the character's root.
//
// Standing up does not snap: SetTransformToRagdollPostion brings the root under the hips (at
// ground level 0), then the named routine "RestoreOnGroundPoseWithAnim" turns every bone from
// where physics left it to the authored lying pose (onGroundRotations, world rotations) over
// GameplayConfiguration.ToGroundPoseAnimTime of scaled time, pulls the hips onto the root, and
// only then switches the animator on, whose clips take the character up from lying.
//
// The per-bone lists are parallel to allRigidbodies: the character's bodies in hierarchy order
// (its own object first, then depth first; inactive objects left out), gathered once when the
// component is first enabled unless ragdollSetupComplete says they are stored with it.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/ref.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/transform.h"

class RagDollController;

// The stand-up blend, one step a frame; its state is public for inspection.
class RestoreOnGroundPoseWithAnimRoutine : public eng::Routine {
public:
    explicit RestoreOnGroundPoseWithAnimRoutine(RagDollController& controller) : controller_(controller) {}
    eng::Wait Step() override;

    float timer = 0.0f;
    float animTime = 0.0f;
    std::vector<glm::quat> startRot;
    glm::vec3 startHipsPos{0.0f};
    glm::vec3 endHipsPos{0.0f};

private:
    eng::Ref<RagDollController> controller_;  // the routine ends with its owner
    bool started_ = false;
};

class RagDollController : public eng::Component {
public:
    bool ragdollSetupComplete = false;
    eng::Ref<eng::Transform> hipsTransform;
    std::vector<eng::Ref<eng::RigidBody>> allRigidbodies;
    std::vector<eng::Ref<eng::HingeJoint>> allHingeJoints;  // for authored use; the logic reads none
    // Absent until recorded; an authored list, even an empty one, is kept as it is.
    std::optional<std::vector<glm::quat>> tposeRotations;
    std::vector<glm::quat> onGroundRotations;
    float rotateHandleSize = 0.5f;  // authoring handles only
    bool isRagdoll = false;
    bool isInExplosion = false;  // neither set nor read by the logic

    // A ragdoll whose hips have lain still (below kRestSpeed) and untouched for kRestSeconds of
    // game time is frozen: its bones turn
    // kinematic, so that physics lets the whole body sleep (a limb caught between the ground and
    // its neighbour can twitch for ever and keep every bone of its island awake). The player
    // cannot tell a lying drunk from a frozen one; the first grab, push or hit thaws it.
    static constexpr float kRestSeconds = 2.0f;
    static constexpr float kRestSpeed = 0.25f;  // metres a second of the hips that still count as lying

    void OnCreate() override;
    void OnEnabled() override;
    void OnFrame() override;

    void SetupRagDoll();
    void SaveTposeRotation();
    void RestoreTpose();
    void SaveOnGroundPose();
    void RestoreOnGroundPose();
    void TurnToRagDoll(bool toRagdoll, bool setAnimator);
    void DEBUG_ToRagdoll() { TurnToRagDoll(true, false); }
    void OnWakeUp();
    // Back to physics when frozen, and the rest starts over: called when the hand holds a bone
    // and when something else than the ground or another bone bumps one.
    void Thaw();
    bool frozen() const { return frozen_; }
    void SetTransformToRagdollPostion();
    // Makes the stand-up routine; started by name through StartRoutine.
    std::unique_ptr<eng::Routine> RestoreOnGroundPoseWithAnim();

    eng::Animator* animator() const { return myAnimator.get(); }
    // The stand-up routine while it runs (empty before and after).
    const eng::RoutineHandle& standUpRoutine() const { return standUp_; }

private:
    friend class RestoreOnGroundPoseWithAnimRoutine;

    eng::Ref<eng::Animator> myAnimator;
    eng::RoutineHandle standUp_;
    float restTime_ = 0.0f;  // game seconds lain untouched as a ragdoll
    bool frozen_ = false;
};
