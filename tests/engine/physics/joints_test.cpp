// Hinge and spring joints: holding, limits, springs, and breaking.
#include <gtest/gtest.h>

#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "support/physics_scene.h"

namespace {

using testing_support::MakeBox;
using testing_support::MessageRecorder;
using testing_support::RunFrames;

// A kinematic hook at y = 5 and a 1 kg weight hinged under it.
struct HangingWeight {
    // The hinge point is 0.5 above the weight's centre, at y = 4.5. Seen from the hook at y = 5
    // that is -0.5, the value the first test expects to be filled in for the attached anchor. The
    // boxes are 0.5 high, so a gap of 0.5 keeps them from touching.
    explicit HangingWeight(eng::World& world)
        : hook(MakeBox(world, "Hook", {0.0f, 5.0f, 0.0f}, glm::vec3(0.5f))),
          weight(MakeBox(world, "Weight", {0.0f, 4.0f, 0.0f}, glm::vec3(0.5f))) {
        hook.Find<eng::RigidBody>()->kinematic = true;
        joint = weight.AddComponent<eng::HingeJoint>();
        joint->attachedBody = hook.Find<eng::RigidBody>();
        joint->anchor = {0.0f, 0.5f, 0.0f};
        joint->axis = {0.0f, 0.0f, 1.0f};
        recorder = weight.AddComponent<MessageRecorder>();
    }
    eng::SceneObject& hook;
    eng::SceneObject& weight;
    // A Ref reads as false once its component is gone, so the tests can check a broken joint
    // through it without touching a dead object.
    eng::Ref<eng::HingeJoint> joint;
    eng::Ref<MessageRecorder> recorder;
};

TEST(JointsTest, HingeHoldsTwoBodiesTogetherUntilItsBreakForceIsExceeded) {
    eng::World world;
    HangingWeight rig(world);
    // The limit lies between the two loads of the test: about 10 N with 1 kg, and about 196 N once
    // the mass is 20.
    rig.joint->breakingForce = 50.0f;
    RunFrames(world, 60);
    EXPECT_NEAR(rig.weight.transform().position().y, 4.0f, 0.02f) << "10 N of weight: held";
    EXPECT_NEAR(rig.joint->attachedAnchor.y, -0.5f, 1e-4f) << "the connected anchor was configured";

    rig.weight.Find<eng::RigidBody>()->mass = 20.0f;  // 196 N
    RunFrames(world, 5);
    EXPECT_FALSE(rig.joint) << "a broken joint removes itself";
    EXPECT_EQ(rig.recorder->jointBreaks, 1);
    EXPECT_EQ(eng::PhysicsWorld::Of(world).jointCount(), 0);
    // Half a second of free fall covers about 1.2 m, enough to take the weight from y = 4 to below
    // 3.
    RunFrames(world, 30);
    EXPECT_LT(rig.weight.transform().position().y, 3.0f) << "nothing holds the weight any more";
}

TEST(JointsTest, AJointLetGoOfItsConnectedBodyHoldsToTheWorldAndALowBreakForceLetsItFall) {
    eng::World world;
    HangingWeight rig(world);
    RunFrames(world, 30);
    // With no attached body the hinge ties the weight to a fixed point in the world. The change is
    // made in mid-run, so the joint has to be set up again where the weight hangs.
    rig.joint->attachedBody = nullptr;
    RunFrames(world, 30);
    EXPECT_NEAR(rig.weight.transform().position().y, 4.0f, 0.02f) << "held at a fixed point in the world";
    // The weight pulls with about 10 N, so a limit of 1 N is exceeded by simply hanging there.
    rig.joint->breakingForce = 1.0f;
    RunFrames(world, 30);
    EXPECT_FALSE(rig.joint);
    EXPECT_LT(rig.weight.transform().position().y, 3.5f);
}

// Runs the same bar three times, with the hinge free, limited and sprung, and checks how far the
// free end sinks and that the pivot stays put.
TEST(JointsTest, HingeLimitsAndSpringKeepTheAngle) {
    struct Case {
        const char* name;
        bool limited;
        bool sprung;
        float minDroop;  // degrees the free end hangs at least / at most after two seconds
        float maxDroop;
    };
    // The limited case allows 8 to 11 degrees around its 10 degree stop, which leaves room for
    // solver error. The spring case stays near level because gravity turns the bar with only about
    // 9.8 N m (1 kg at 1 m).
    const Case cases[] = {{"free", false, false, 45.0f, 180.0f},
                          {"limited to 10 degrees", true, false, 8.0f, 11.0f},
                          {"stiff spring", false, true, 0.0f, 5.0f}};
    for (const Case& c : cases) {
        eng::World world;
        // A 2 m bar hinged to the world at its left end, about z, under gravity.
        auto& bar = MakeBox(world, "Bar", {1.0f, 3.0f, 0.0f}, {2.0f, 0.1f, 0.1f});
        auto& hinge = bar.AddComponent<eng::HingeJoint>();
        // The bar's centre is at x = 1, so local x = -1 is the world point (0, 3, 0), against
        // which the droop and the pivot are measured below.
        hinge.anchor = {-1.0f, 0.0f, 0.0f};
        hinge.axis = {0.0f, 0.0f, 1.0f};
        hinge.limited = c.limited;
        // Limits and spring are filled in for all three cases; the limited and sprung flags decide
        // which of them acts.
        hinge.limits = {-10.0f, 10.0f, 0.0f};
        hinge.sprung = c.sprung;
        hinge.spring = {2000.0f, 50.0f, 0.0f};
        RunFrames(world, 120);
        const glm::vec3 tip = bar.transform().PointToWorld({1.0f, 0.0f, 0.0f});
        // Angle of the bar below the horizontal, seen from the pivot: 0 is level and 90 hangs
        // straight down. At 10 degrees the tip is at about (1.97, 2.65), so atan2(0.35, 1.97)
        // gives 10. Past the vertical, tip.x is negative and the result goes above 90.
        const float droop = glm::degrees(std::atan2(3.0f - tip.y, tip.x));
        EXPECT_GE(droop, c.minDroop) << c.name;
        EXPECT_LE(droop, c.maxDroop) << c.name;
        // Droop counts downwards as positive, while a downward turn about +z is negative, so only
        // the sizes are compared.
        EXPECT_NEAR(std::abs(hinge.angle()), std::abs(droop), 1.0f) << c.name;
        const glm::vec3 pivot = bar.transform().PointToWorld({-1.0f, 0.0f, 0.0f});
        EXPECT_NEAR(glm::length(pivot - glm::vec3(0.0f, 3.0f, 0.0f)), 0.0f, 0.02f)
            << c.name << ": the pivot holds";
    }
}

// The joint sits on the kinematic holder and pulls the bone, the reverse of the hinge tests, where
// the joint is on the hanging body.
TEST(JointsTest, SpringJointPullsItsBodyToTheMovingHolder) {
    eng::World world;
    auto& holder = world.CreateObject("Holder");
    holder.transform().SetPosition({0.0f, 5.0f, 0.0f});
    holder.AddComponent<eng::RigidBody>().kinematic = true;
    auto& spring = holder.AddComponent<eng::SpringJoint>();
    spring.spring = 200.0f;
    spring.damper = 5.0f;
    spring.maxDistance = 1.0f;
    auto& bone = MakeBox(world, "Bone", {0.0f, 4.0f, 0.0f}, glm::vec3(0.2f));
    // Drag takes energy out of the swing, so the bone is close to rest when its position is
    // checked after each run.
    bone.Find<eng::RigidBody>()->drag = 2.0f;
    spring.attachedBody = bone.Find<eng::RigidBody>();
    spring.autoAttachedAnchor = false;  // the bone's centre
    RunFrames(world, 180);
    // At rest the pull equals the weight: 200 * stretch = 9.81 for the 1 kg bone, so the stretch
    // is about 0.049 and the whole length about 1.049.
    const float expected = 1.0f + 9.81f / 200.0f;  // max distance plus the stretch that carries the weight
    EXPECT_NEAR(glm::length(bone.transform().position() - holder.transform().position()), expected, 0.01f);

    holder.transform().SetPosition({3.0f, 5.0f, 0.0f});
    RunFrames(world, 240);
    EXPECT_NEAR(bone.transform().position().x, 3.0f, 0.05f) << "the bone followed the holder";
}

}  // namespace
