// How bodies move: the centre of mass of compound bodies, stiff springs, sleeping and waking,
// and moving against teleporting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "support/physics_scene.h"

namespace {

using testing_support::MakeBox;
using testing_support::MakeGround;
using testing_support::MessageRecorder;
using testing_support::RunFrames;
using testing_support::RunSeconds;

// A 2 m bar hinged to the world at its object's origin, its box centred 1 m along x.
eng::SceneObject& MakeHingedBar(eng::World& world) {
    // The object's origin is one end of the bar and also the hinge point, which leaves the centre
    // of the box as the lever arm on which gravity pulls.
    auto& bar = world.CreateObject("Bar");
    bar.transform().SetPosition({0.0f, 5.0f, 0.0f});
    auto& box = bar.AddComponent<eng::BoxCollider>();
    box.size = {2.0f, 0.2f, 0.2f};
    // With a length of 2 m this makes the box span x from 0 to 2.
    box.center = {1.0f, 0.0f, 0.0f};
    bar.AddComponent<eng::RigidBody>();
    auto& hinge = bar.AddComponent<eng::HingeJoint>();
    // Turning about z keeps the swing in the XY plane, so the fall shows in the y of the far end.
    hinge.axis = {0.0f, 0.0f, 1.0f};
    return bar;
}

// Runs the same bar twice, first with the centre of mass taken from its collider and then with it
// placed on the hinge.
TEST(BodyMotionTest, ABodySwingsAboutItsCentreOfMassUnlessContentPlacesItElsewhere) {
    eng::World world;
    auto& bar = MakeHingedBar(world);
    // Follows the far end, which starts at y = 5 and would be at y = 3 with the bar hanging
    // straight down. The lowest value is kept because the bar swings on past that point.
    float lowest = 5.0f;
    for (int i = 0; i < 60; ++i) {
        RunFrames(world, 1);
        lowest = std::min(lowest, bar.transform().PointToWorld({2.0f, 0.0f, 0.0f}).y);
    }
    EXPECT_LT(lowest, 3.5f) << "the bar's weight hangs 1 m from the hinge and swings it down";
    EXPECT_NEAR(bar.transform().position().y, 5.0f, 0.02f) << "it turns about the hinge";

    eng::World pinned;
    auto& held = MakeHingedBar(pinned);
    auto* body = held.Find<eng::RigidBody>();
    // Both fields are set before the first step. With the centre on the hinge the lever arm is
    // zero, so gravity has no torque.
    body->automaticCenterOfMass = false;
    body->centerOfMass = glm::vec3(0.0f);
    RunSeconds(pinned, 1.0f);
    EXPECT_NEAR(held.transform().PointToWorld({2.0f, 0.0f, 0.0f}).y, 5.0f, 0.01f)
        << "with the centre on the hinge, gravity does not turn it";
}

// One setting of the spring test: stiffness, damping and the mass that hangs from it.
struct SpringCase {
    float spring, damper, mass;
};

TEST(BodyMotionTest, SpringsStayStableForStiffSettingsOnLightBodies) {
    // The natural frequency sqrt(k / m) is 100 rad/s for the first case, about 3 for the second
    // and about 632 for the last. At a step of 1/60 s, simple explicit integration diverges above
    // 120 rad/s, and the last case has no damping of its own to help.
    for (const SpringCase c : {SpringCase{3000.0f, 20.0f, 0.3f}, SpringCase{10.0f, 0.2f, 1.0f},
                               SpringCase{20000.0f, 0.0f, 0.05f}}) {
        SCOPED_TRACE(testing::Message() << "k " << c.spring << " damping " << c.damper << " mass " << c.mass);
        eng::World world;
        auto& weight = MakeBox(world, "Weight", {0.0f, 4.0f, 0.0f}, glm::vec3(0.2f), c.mass);
        auto& spring = weight.AddComponent<eng::SpringJoint>();
        // Automatic anchoring is turned off so that the point given below is the one used. The
        // weight starts 1 m under it, with 0.5 m of free length, so the spring begins stretched by
        // 0.5 m.
        spring.autoAttachedAnchor = false;
        spring.attachedAnchor = {0.0f, 5.0f, 0.0f};
        spring.spring = c.spring;
        spring.damper = c.damper;
        spring.maxDistance = 0.5f;
        float fastest = 0.0f;
        for (int i = 0; i < 8 * 60; ++i) {
            RunFrames(world, 1);
            fastest = std::max(fastest, glm::length(weight.Find<eng::RigidBody>()->velocity));
        }
        // Covering 0.5 m in 1/60 s is 30 m/s, which leaves some room below the limit.
        EXPECT_LT(fastest, 40.0f) << "no blow-up (at worst it closes its 0.5 m stretch in one step)";
        // At rest the spring's pull equals the weight, so the stretch is m * g / k. The second
        // case sags 1 * 9.81 / 10 = 0.98 m and hangs near y = 3.52; the tolerance below grows with
        // the sag.
        const float sag = c.mass * 9.81f / c.spring;
        EXPECT_NEAR(weight.transform().position().y, 4.5f - sag, 0.05f + sag * 0.2f) << "it hangs at rest";
    }
}

TEST(BodyMotionTest, BodiesOnAStillKinematicSupportFallAsleep) {
    eng::World world;
    // Centred at -0.5 and 1 m high, the platform has its top at y = 0, and the box starts resting
    // on it.
    auto& platform = MakeBox(world, "Platform", {0.0f, -0.5f, 0.0f}, {6.0f, 1.0f, 6.0f});
    platform.Find<eng::RigidBody>()->kinematic = true;
    auto& box = MakeBox(world, "Box", {0.0f, 0.5f, 0.0f});
    RunSeconds(world, 4.0f);
    EXPECT_TRUE(box.Find<eng::RigidBody>()->IsSleeping());
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
}

// The box must be asleep before its floor goes, as a sleeping body would otherwise stay hanging in
// the air. Static and kinematic floors are both tried.
TEST(BodyMotionTest, TakingASupportAwayWakesWhatRestsOnIt) {
    for (const bool kinematicFloor : {false, true}) {
        SCOPED_TRACE(kinematicFloor ? "kinematic floor" : "static floor");
        eng::World world;
        // A mass of 0 makes a static box, so only the kinematic case looks up a RigidBody below.
        auto& floor =
            MakeBox(world, "Floor", {0.0f, -0.5f, 0.0f}, {6.0f, 1.0f, 6.0f}, kinematicFloor ? 1.0f : 0.0f);
        if (kinematicFloor) floor.Find<eng::RigidBody>()->kinematic = true;
        // This static box stays when the floor goes, so the world still has a static collider in
        // it.
        MakeBox(world, "Far", {50.0f, -0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f);
        auto& box = MakeBox(world, "Box", {0.0f, 0.5f, 0.0f});
        RunSeconds(world, 4.0f);
        // Fatal, since a box that is still awake would fall anyway and prove nothing about waking.
        ASSERT_TRUE(box.Find<eng::RigidBody>()->IsSleeping());
        floor.Switch(false);
        RunSeconds(world, 0.5f);
        // Half a second of free fall is about 1.2 m, which takes the box from 0.5 to well below 0.
        EXPECT_LT(box.transform().position().y, 0.0f) << "it falls once its floor is gone";
    }
}

// The zone overlaps the ground from the start and neither of them moves, so the overlap has to be
// found without any motion.
TEST(BodyMotionTest, ATriggerOnAStillKinematicBodySeesTheStaticCollidersItOverlaps) {
    eng::World world;
    MakeGround(world);
    auto& zone = MakeBox(world, "Zone", {0.0f, 0.0f, 0.0f}, glm::vec3(2.0f));
    zone.Find<eng::RigidBody>()->kinematic = true;
    zone.Find<eng::Collider>()->trigger = true;
    auto& recorder = zone.AddComponent<MessageRecorder>();
    RunFrames(world, 10);
    // Ten frames of lasting overlap must give one enter message, not one each frame. The check is
    // fatal because the next line reads the first log entry.
    ASSERT_EQ(recorder.triggerEnter, 1);
    EXPECT_EQ(recorder.log.front(), "trigger-enter Ground");
}

// Both passes put the pusher at the same spot, 0.7 m deep in the box, so only the way it got there
// differs.
TEST(BodyMotionTest, AKinematicJumpDoesNotPushButAMoveDoes) {
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move ? "moved" : "placed");
        eng::World world;
        MakeGround(world, 20.0f);
        auto& pusher = MakeBox(world, "Pusher", {-3.0f, 0.5f, 0.0f});
        auto* body = pusher.Find<eng::RigidBody>();
        body->kinematic = true;
        auto& box = MakeBox(world, "Box", {0.0f, 0.5f, 0.0f});
        RunFrames(world, 30);
        if (move) {
            body->MoveTo({-0.3f, 0.5f, 0.0f});
            eng::RayHit hit;
            // The ray falls at x = -0.7. The pusher will span -0.8 to 0.2 and the box begins at
            // -0.5, so only the pusher's new place can put it in the ray's path.
            EXPECT_TRUE(eng::PhysicsWorld::Of(world).CastRay(eng::Ray{{-0.7f, 5.0f, 0.0f}, {0, -1, 0}}, hit,
                                                             10.0f, -1, eng::TriggerHits::Skip))
                << "a cast between the move and the step sees the pusher where it goes";
            EXPECT_EQ(hit.collider->object().name(), "Pusher");
        } else {
            pusher.transform().SetPosition({-0.3f, 0.5f, 0.0f});
        }
        RunFrames(world, 2);
        const float speed = glm::length(box.Find<eng::RigidBody>()->velocity);
        if (move) {
            EXPECT_GT(speed, 5.0f) << "a 2.7 m move in one step pushes at its speed";
        } else {
            // The limit is above zero because separating the two overlapping boxes may itself give
            // the box some speed.
            EXPECT_LT(speed, 3.0f) << "a jump places the body without pushing at the jump's speed";
        }
    }
}

TEST(BodyMotionTest, ADynamicBodyHeldByItsTransformGainsNoFallSpeed) {
    eng::World world;
    auto& box = MakeBox(world, "Held", {0.0f, 5.0f, 0.0f});
    for (int i = 0; i < 120; ++i) {
        box.transform().SetPosition({0.0f, 5.0f, 0.0f});
        RunFrames(world, 1);
    }
    // Two seconds of fall would reach about -19.6 m/s if speed built up between placements. One
    // frame of gravity adds only about -0.16, which the limit allows for.
    EXPECT_GT(box.Find<eng::RigidBody>()->velocity.y, -0.5f) << "placing it is a teleport that stops it";

    auto* body = box.Find<eng::RigidBody>();
    body->velocity = {3.0f, 0.0f, 0.0f};
    RunFrames(world, 1);
    body->Teleport({0.0f, 8.0f, 0.0f}, body->rotation(), eng::RigidBody::KeepVelocity::Yes);
    RunFrames(world, 1);
    EXPECT_NEAR(body->velocity.x, 3.0f, 0.01f) << "a teleport that keeps its velocity";
    // The body was sent to y = 8 and has had one frame to fall, so it must still be close to that
    // height.
    EXPECT_GT(box.transform().position().y, 7.8f);
}

}  // namespace
