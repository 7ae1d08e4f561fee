// Registration of the ragdoll controller and the drunks' components.
#include "engine/content/registry.h"
#include "game/minigames/removal/drunk.h"
#include "game/minigames/removal/drunk_animation_events.h"
#include "game/minigames/removal/drunk_collision.h"
#include "game/minigames/removal/drunk_outfit.h"
#include "game/minigames/removal/drunks_drag_and_drop.h"
#include "game/minigames/removal/rag_doll_controller.h"
#include "game/minigames/removal/snooze_letters.h"

// Ties each string to a member pointer. The compiler checks only the pointers, so renaming a
// member leaves its string as it was, and a misspelt string still builds. Anything that looks
// these components up by name depends on this function having run first.
void RegisterDrunkTypes() {
    auto& registry = eng::Registry::Instance();
    // ragdollSetupComplete belongs together with the lists: stored as true, it makes OnEnabled
    // skip the gathering, so the stored allRigidbodies are used as they are. hipsTransform has to
    // be supplied, since the controller does not fill it itself. The string given to Routine is
    // the one SetTransformToRagdollPostion passes to StartRoutine, so both must change together.
    registry.Component<RagDollController>("RagDollController")
        .Field("ragdollSetupComplete", &RagDollController::ragdollSetupComplete)
        .Field("hipsTransform", &RagDollController::hipsTransform)
        .Field("allRigidbodies", &RagDollController::allRigidbodies)
        .Field("allHingeJoints", &RagDollController::allHingeJoints)
        .Field("tposeRotations", &RagDollController::tposeRotations)
        .Field("onGroundRotations", &RagDollController::onGroundRotations)
        .Field("rotateHandleSize", &RagDollController::rotateHandleSize)
        .Field("isRagdoll", &RagDollController::isRagdoll)
        .Field("isInExplosion", &RagDollController::isInExplosion)
        .Method("SetupRagDoll", &RagDollController::SetupRagDoll)
        .Method("SaveTposeRotation", &RagDollController::SaveTposeRotation)
        .Method("RestoreTpose", &RagDollController::RestoreTpose)
        .Method("SaveOnGroundPose", &RagDollController::SaveOnGroundPose)
        .Method("RestoreOnGroundPose", &RagDollController::RestoreOnGroundPose)
        .Method("DEBUG_ToRagdoll", &RagDollController::DEBUG_ToRagdoll)
        .Method("OnWakeUp", &RagDollController::OnWakeUp)
        .Method("SetTransformToRagdollPostion", &RagDollController::SetTransformToRagdollPostion)
        .Routine("RestoreOnGroundPoseWithAnim", &RagDollController::RestoreOnGroundPoseWithAnim);
    registry.Component<Drunk>("Drunk")
        .Field("HipsTR", &Drunk::HipsTR)
        .Field("hipsMoveDistance", &Drunk::hipsMoveDistance)
        .Field("movementEpsilon", &Drunk::movementEpsilon)
        .Field("walkDestinationTR", &Drunk::walkDestinationTR)
        .Field("SnoozeVFX", &Drunk::SnoozeVFX)
        .Field("BoozeVFX", &Drunk::BoozeVFX)
        .Method("Walk", &Drunk::Walk)
        .Method("StartWalk", &Drunk::StartWalk);
    registry.Component<DrunkCollision>("DrunkCollision").Field("drunk", &DrunkCollision::drunk);
    // This component exposes no field, only a method for callers that go by name, so the string
    // has to match theirs.
    registry.Component<DrunkAnimationEvents>("DrunkAnimationEvents")
        .Method("OnIdleDone", &DrunkAnimationEvents::OnIdleDone);
    registry.Component<DrunksDragAndDrop>("DrunksDragAndDrop")
        .Field("IsInputEnabled", &DrunksDragAndDrop::IsInputEnabled)
        .Field("LayerMask", &DrunksDragAndDrop::LayerMask)
        .Field("DrunkRagdollLayerMask", &DrunksDragAndDrop::DrunkRagdollLayerMask)
        .Field("itemPositionGroundOffset", &DrunksDragAndDrop::itemPositionGroundOffset)
        .Field("springHolderRB", &DrunksDragAndDrop::springHolderRB)
        .Field("springJoint", &DrunksDragAndDrop::springJoint)
        .Method("ReleaseItem", &DrunksDragAndDrop::ReleaseItem);
    registry.Component<DrunkOutfit>("DrunkOutfit")
        .Field("shirt", &DrunkOutfit::shirt)
        .Field("trousers", &DrunkOutfit::trousers)
        .Field("skin", &DrunkOutfit::skin);
    // strokeWidth is a fraction of the letter's size, so 0.18 on a letter of size 2 gives strokes
    // 0.36 thick. The alpha of color is the strength the fade starts from.
    registry.Component<SnoozeLetters>("SnoozeLetters")
        .Field("color", &SnoozeLetters::color)
        .Field("strokeWidth", &SnoozeLetters::strokeWidth);
}
