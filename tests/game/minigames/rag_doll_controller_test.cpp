// The ragdoll controller on the repository's drunk rig: the two modes, the recorded poses, the
// stand-up blend from wherever physics left the body to the authored lying pose, and the hand
// over to the animator.
#include "game/minigames/removal/rag_doll_controller.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <sstream>
#include <string>

#include "engine/anim/animator.h"
#include "engine/content/spawn.h"
#include "engine/physics/layer_set.h"
#include "engine/scene/world.h"
#include "game/core/gameplay_configuration.h"
#include "game/register_game.h"
#include "support/frames.h"
#include "support/physics_scene.h"
#include "support/temp_folder.h"

namespace {

using testing_support::RunFrames;

float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same turn, hence the absolute value. The cap at 1 keeps a dot product
    // rounded slightly above it from making acos return NaN. For a quarter turn the dot is 0.707,
    // acos gives 45 degrees, and doubled that is 90.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

class RagDollControllerTest : public ::testing::Test {
protected:
    RagDollControllerTest() {
        // The types must be known before Spawn loads the drunk's template, which names its
        // components.
        RegisterGameTypes();
        auto& ground = testing_support::MakeGround(world, 8.0f);
        ground.SetTag("Ground");
    }

    RagDollController& Spawn(const glm::vec3& at = glm::vec3(0.0f)) {
        auto& drunk = eng::SpawnTemplate(world, "props/drunk.json");
        drunk.transform().SetPosition(at);
        return *drunk.Find<RagDollController>();
    }
    // Dereferences without a check, so it must not be used once the animator is destroyed; the
    // test that does so asks animator() directly.
    static eng::Animator& AnimatorOf(RagDollController& c) { return *c.animator(); }

    // Declared before the world, so the content is in place when the world is built and stays
    // until it is gone.
    testing_support::RepositoryContent content;
    eng::World world;
};

TEST_F(RagDollControllerTest, TheRigGathersItsBonesInHierarchyOrderAndItsLyingPoseIsTheAuthoredOne) {
    RagDollController& ragdoll = Spawn();
    ASSERT_TRUE(ragdoll.ragdollSetupComplete);
    // The order matters beyond this test: recorded poses are matched to the bodies by index, and
    // the tests below rely on 2 being the head and 5 the right upper arm.
    std::vector<std::string> names;
    for (const auto& body : ragdoll.allRigidbodies) names.push_back(body->object().name());
    const std::vector<std::string> expected = {"Hips",       "Spine",      "Head",       "UpperArm_L",
                                               "LowerArm_L", "UpperArm_R", "LowerArm_R", "UpperLeg_L",
                                               "LowerLeg_L", "UpperLeg_R", "LowerLeg_R"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(ragdoll.allHingeJoints.size(), expected.size() - 1)
        << "every bone but the hips hangs on a hinge";
    ASSERT_TRUE(ragdoll.tposeRotations.has_value());
    EXPECT_EQ(ragdoll.tposeRotations->size(), expected.size());
    // The rig is authored lying on its back: the recorded lying pose is that pose.
    ASSERT_EQ(ragdoll.onGroundRotations.size(), expected.size());
    // Gathers the actual rotations as x, y, z, w, which are printed if a check up to there has
    // failed.
    std::ostringstream recorded;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const glm::quat q = ragdoll.allRigidbodies[i]->transform().rotation();
        recorded << "[" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << "], ";
        EXPECT_LT(AngleBetween(q, ragdoll.onGroundRotations[i]), 0.05f) << names[i];
    }
    EXPECT_FALSE(HasFailure()) << "as recorded: " << recorded.str();
}

TEST_F(RagDollControllerTest, TurningToRagdollAndBackSwitchesTheBodiesAndTheAnimatorOnlyWhenAsked) {
    RagDollController& ragdoll = Spawn();
    eng::Animator& animator = AnimatorOf(ragdoll);
    // Switched on by hand, because a freshly spawned drunk has its animator off and the first case
    // could then show no change.
    animator.SetEnabled(true);
    struct Case {
        bool toRagdoll;
        bool setAnimator;
        bool animatorAfter;
    };
    // Into ragdoll with the animator, back without it (the animator stays off), back with it.
    for (const Case& c : {Case{true, true, false}, Case{false, false, false}, Case{false, true, true},
                          Case{true, false, true}}) {
        // The cases share one character, so each starts from the state the last one left. In the
        // second, the animator is off only because the first switched it off; in the fourth it
        // stays on although the body is a ragdoll.
        ragdoll.TurnToRagDoll(c.toRagdoll, c.setAnimator);
        EXPECT_EQ(ragdoll.isRagdoll, c.toRagdoll);
        // Kinematic is the opposite of ragdoll: physics moves the bones only while the flag is
        // off.
        for (const auto& body : ragdoll.allRigidbodies) EXPECT_EQ(body->kinematic, !c.toRagdoll);
        EXPECT_EQ(animator.enabled(), c.animatorAfter) << c.toRagdoll << " " << c.setAnimator;
        RunFrames(world, 1);
    }
    // A character without an animator switches its bodies all the same.
    world.Destroy(animator);
    // Lets the destruction take effect before the animator is looked up again.
    RunFrames(world, 1);
    ragdoll.OnCreate();  // looks the animator up again, as a fresh character would
    EXPECT_EQ(ragdoll.animator(), nullptr);
    // Asks for the animator to be switched although there is none; the bodies must still turn
    // kinematic.
    ragdoll.TurnToRagDoll(false, true);
    EXPECT_TRUE(ragdoll.allRigidbodies[0]->kinematic);
}

TEST_F(RagDollControllerTest, ARecordedReferencePoseIsNeverReplacedAndTheLyingPoseIsRecordedAfresh) {
    RagDollController& ragdoll = Spawn();
    const std::vector<glm::quat> kept = {glm::quat(0.0f, 1.0f, 0.0f, 0.0f)};
    // An empty list counts as recorded too: what matters is whether the optional holds a value,
    // not how many rotations are in it.
    for (const auto& authored : {std::vector<glm::quat>{}, kept}) {
        ragdoll.tposeRotations = authored;
        ragdoll.SaveTposeRotation();
        EXPECT_EQ(*ragdoll.tposeRotations, authored);
    }
    // Only with the optional emptied does saving take a new pose, one rotation for each body.
    ragdoll.tposeRotations.reset();
    ragdoll.SaveTposeRotation();
    ASSERT_EQ(ragdoll.tposeRotations->size(), ragdoll.allRigidbodies.size());
    // Record a pose, disturb it, bring it back.
    ragdoll.TurnToRagDoll(false, false);
    eng::Transform& head = ragdoll.allRigidbodies[2]->transform();
    // Thirty degrees is far above the 0.01 tolerance, so a restore that did nothing would show
    // after the head is turned back to zero.
    head.SetLocalEulerDegrees({30.0f, 0.0f, 0.0f});
    ragdoll.SaveOnGroundPose();
    const glm::quat recorded = head.rotation();
    head.SetLocalEulerDegrees({0.0f, 0.0f, 0.0f});
    ragdoll.RestoreOnGroundPose();
    EXPECT_LT(AngleBetween(head.rotation(), recorded), 0.01f);
    ragdoll.RestoreTpose();
    EXPECT_LT(AngleBetween(head.rotation(), (*ragdoll.tposeRotations)[2]), 0.01f);
}

TEST_F(RagDollControllerTest,
       StandingUpPutsTheRootUnderTheHipsAndBlendsToTheExactLyingPoseBeforeTheAnimator) {
    RunFrames(world, 1);
    RagDollController& ragdoll = Spawn();
    eng::Transform& hips = *ragdoll.hipsTransform;
    // The hips at world (3, 0.4, -2) with the local position (0.1, 0.9, 0.2).
    hips.SetPositionInParent({0.1f, 0.9f, 0.2f});
    // The root goes to the wanted hips position minus their local offset, here (2.9, -0.5, -2.2).
    // This holds while the root is neither turned nor scaled, which the next check confirms.
    ragdoll.transform().SetPosition(glm::vec3(3.0f, 0.4f, -2.0f) - glm::vec3(0.1f, 0.9f, 0.2f));
    ASSERT_NEAR(glm::distance(hips.position(), glm::vec3(3.0f, 0.4f, -2.0f)), 0.0f, 1e-5f);
    // Physics left the bones turned every which way.
    for (std::size_t i = 0; i < ragdoll.allRigidbodies.size(); ++i) {
        // A different turn for each bone, such as (100, 165, 10) for index 5, so a rotation
        // applied to the wrong bone would be noticed.
        ragdoll.allRigidbodies[i]->transform().SetRotation(
            eng::EulerToQuat({20.0f * static_cast<float>(i), 90.0f + 15.0f * static_cast<float>(i), 10.0f}));
    }
    eng::Animator& animator = AnimatorOf(ragdoll);
    // Off at the start, so finding it on after the loop shows that the blend's end switched it on.
    ASSERT_FALSE(animator.enabled());
    ASSERT_FLOAT_EQ(GameplayConfiguration::instance()->ToGroundPoseAnimTime, 1.0f);

    // Comes before the wake-up, because the blend takes its starting hips position from the root's
    // new place.
    ragdoll.SetTransformToRagdollPostion();
    ragdoll.OnWakeUp();  // as a waking drunk does: the bones kinematic while the blend runs
    EXPECT_NEAR(glm::distance(ragdoll.transform().position(), glm::vec3(3.0f, 0.0f, -2.0f)), 0.0f, 1e-5f);
    auto* routine = dynamic_cast<RestoreOnGroundPoseWithAnimRoutine*>(ragdoll.standUpRoutine().get());
    ASSERT_NE(routine, nullptr) << "started by name, its first step at once";
    // With the root straight below, the sideways parts of the offset are gone, while the local
    // height of 0.9 is kept as the start of the descent.
    EXPECT_EQ(routine->startHipsPos, glm::vec3(0.0f, 0.9f, 0.0f));
    EXPECT_EQ(routine->endHipsPos, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(routine->animTime, 1.0f);
    EXPECT_LT(hips.positionInParent().y, 0.9f) << "the first step moved the hips already";

    // The hips sink straight onto the root, every bone turns towards its lying rotation.
    float lastY = hips.positionInParent().y;
    float lastAngle = 1e9f;
    int frames = 0;
    // The cap of 200 frames ends the loop if the routine never finishes; the frame count below
    // would then fail.
    while (ragdoll.standUpRoutine() && frames < 200) {
        EXPECT_FALSE(animator.enabled()) << "not before the blend ends";
        // Exact zeros, since both ends of the blend have x = 0 and nothing in between can differ.
        EXPECT_EQ(hips.positionInParent().x, 0.0f);
        EXPECT_EQ(hips.positionInParent().z, 0.0f);
        EXPECT_LE(hips.positionInParent().y, lastY);
        lastY = hips.positionInParent().y;
        const float angle =
            AngleBetween(ragdoll.allRigidbodies[5]->transform().rotation(), ragdoll.onGroundRotations[5]);
        // The small slack allows for rounding in the angle, which is coarse when two rotations
        // nearly agree.
        EXPECT_LE(angle, lastAngle + 1e-3f);
        lastAngle = angle;
        RunFrames(world, 1);
        ++frames;
    }
    // One second of blending is about 60 frames; the small range allows for the step taken at the
    // start and for rounding of the time.
    EXPECT_GE(frames, 59);
    EXPECT_LE(frames, 62);
    // Compared exactly: the blend has to finish on its target, not just near it.
    EXPECT_EQ(hips.positionInParent(), glm::vec3(0.0f));
    for (std::size_t i = 0; i < ragdoll.allRigidbodies.size(); ++i) {
        EXPECT_LT(
            AngleBetween(ragdoll.allRigidbodies[i]->transform().rotation(), ragdoll.onGroundRotations[i]),
            0.01f)
            << ragdoll.allRigidbodies[i]->object().name();
    }
    EXPECT_TRUE(animator.enabled());
    // Lying on the lawn with its hips on the root: no bone is under the ground.
    for (const auto& body : ragdoll.allRigidbodies)
        EXPECT_GE(body->position().y, 0.0f) << body->object().name();
}

TEST_F(RagDollControllerTest, WakingPutsTheWholeCharacterOnTheDefaultLayerInactivePartsIncluded) {
    RagDollController& ragdoll = Spawn();
    eng::Transform& head = ragdoll.allRigidbodies[2]->transform();
    auto& hat = world.CreateObject("Hat", &head);
    hat.SetLayer(5);
    // Switched off before the feather is hung below it, so the layer change has to reach an
    // inactive object and also the child of one.
    hat.Switch(false);
    world.CreateObject("Feather", &hat.transform()).SetLayer(9);
    ASSERT_EQ(head.object().layer(), eng::LayerSet::IndexOf("Ragdoll"));
    // Goes limp first, so the wake-up has bodies to switch back and an animator that it must leave
    // off.
    ragdoll.TurnToRagDoll(true, true);
    ragdoll.OnWakeUp();
    int others = 0;
    // The first argument includes inactive objects, without which the hat and feather would be
    // skipped; returning true keeps the walk going.
    ragdoll.object().VisitDepthFirst(true, [&others](eng::SceneObject& o) {
        others += o.layer() != 0 ? 1 : 0;
        return true;
    });
    EXPECT_EQ(others, 0);
    EXPECT_FALSE(ragdoll.isRagdoll);
    for (const auto& body : ragdoll.allRigidbodies) EXPECT_TRUE(body->kinematic);
    EXPECT_FALSE(AnimatorOf(ragdoll).enabled()) << "the animator waits for the stand-up";
}

}  // namespace
