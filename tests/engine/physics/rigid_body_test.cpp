// Bodies under gravity, forces, kinematic pushing, teleporting and compound bodies.
#include <gtest/gtest.h>

#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "support/physics_scene.h"

namespace {

using testing_support::MakeBox;
using testing_support::MakeGround;
using testing_support::RunFrames;

TEST(RigidBodyTest, DroppedBoxComesToRestOnTheGroundAndSleeps) {
    eng::World world;
    MakeGround(world);
    auto& box = MakeBox(world, "Box", {0.3f, 3.0f, -0.2f}, {1.0f, 0.6f, 1.0f});
    auto& body = *box.Find<eng::RigidBody>();
    // Two seconds are enough to land and settle, but sleep takes a longer time at rest, hence the
    // further 240 frames before it is checked.
    RunFrames(world, 120);
    EXPECT_NEAR(box.transform().position().y, 0.3f, 0.01f) << "resting on its half height above y = 0";
    EXPECT_NEAR(box.transform().position().x, 0.3f, 1e-3f);
    EXPECT_NEAR(glm::length(body.velocity), 0.0f, 0.05f);
    RunFrames(world, 240);
    EXPECT_TRUE(body.IsSleeping());
    // No frame runs between the call and the check, so waking must take effect at once.
    body.WakeUp();
    EXPECT_FALSE(body.IsSleeping());
}

// One fixed step of 0.02 s on a 2 kg body without gravity.
TEST(RigidBodyTest, ForceModesChangeTheVelocityAsDocumented) {
    struct Case {
        eng::ForceUnit mode;
        float expectedSpeed;
    };
    // The expected speeds are 0.1, 0.2, 5 and 10 m/s. The first two units act over the step and so
    // carry the factor 0.02; the first and third are divided by the mass of 2 kg.
    const Case cases[] = {{eng::ForceUnit::Newtons, 10.0f * 0.02f / 2.0f},
                          {eng::ForceUnit::MetresPerSecondSquared, 10.0f * 0.02f},
                          {eng::ForceUnit::NewtonSeconds, 10.0f / 2.0f},
                          {eng::ForceUnit::MetresPerSecond, 10.0f}};
    for (const Case& c : cases) {
        eng::World world;
        auto& box = MakeBox(world, "Box", {0, 5, 0}, glm::vec3(1.0f), 2.0f);
        auto& body = *box.Find<eng::RigidBody>();
        body.affectedByGravity = false;
        body.angularDrag = 0.0f;
        // Step is called directly because RunFrames advances by frames of 1/60 s, which do not
        // match steps of 0.02 s one to one. The force must act for exactly one step.
        eng::PhysicsWorld::Of(world).Step(0.02f);  // settle the body in
        body.AddForce({10.0f, 0.0f, 0.0f}, c.mode);
        body.AddTorque({0.0f, 10.0f, 0.0f}, c.mode);
        eng::PhysicsWorld::Of(world).Step(0.02f);
        EXPECT_NEAR(body.velocity.x, c.expectedSpeed, 1e-4f) << eng::EnumName(c.mode);
        // Only the direction of the spin is checked, since its size also depends on the box's
        // inertia.
        EXPECT_GT(body.angularVelocity.y, 0.0f) << eng::EnumName(c.mode);
    }
}

TEST(RigidBodyTest, SettingTheTransformOfADynamicBodyTeleportsIt) {
    eng::World world;
    MakeGround(world);
    auto& box = MakeBox(world, "Box", {0, 0.5f, 0});
    RunFrames(world, 30);
    box.transform().SetPosition({4.0f, 2.0f, 1.0f});
    // One frame holds at most one step, so the box can have fallen a few millimetres at most. The
    // 0.05 tolerance covers that.
    RunFrames(world, 1);
    EXPECT_NEAR(box.transform().position().x, 4.0f, 1e-3f);
    EXPECT_NEAR(box.transform().position().y, 2.0f, 0.05f) << "then it falls from there";
    RunFrames(world, 90);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.01f);
    // An unchanged x after the fall shows that the jump from 0 to 4 was not turned into a sideways
    // velocity.
    EXPECT_NEAR(box.transform().position().x, 4.0f, 1e-3f);
}

TEST(RigidBodyTest, KinematicBodyMovedStepByStepPushesADynamicOne) {
    eng::World world;
    MakeGround(world);
    auto& pusher = MakeBox(world, "Pusher", {-2.0f, 0.5f, 0.0f});
    pusher.Find<eng::RigidBody>()->kinematic = true;
    auto& crate = MakeBox(world, "Crate", {0.0f, 0.5f, 0.0f});
    RunFrames(world, 10);
    for (int frame = 0; frame < 90; ++frame) {  // 1.5 s at 2 m/s
        auto* body = pusher.Find<eng::RigidBody>();
        // Each target builds on the position the last frame left. 90 moves of 1/30 m make 3 m,
        // from -2 to 1, and the sum comes out just if no move is lost in a frame without a physics
        // step.
        body->MoveTo(pusher.transform().position() + glm::vec3(2.0f / 60.0f, 0.0f, 0.0f));
        RunFrames(world, 1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-3f) << "a kinematic body goes where it is put";
    // With the pusher's centre at 1.0 and both boxes 1 m wide, a crate in touch with it has its
    // centre at 2.0. The limit of 1.9 allows a little overlap.
    EXPECT_GT(crate.transform().position().x, 1.9f) << "the crate is pushed ahead of the pusher";
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
}

TEST(RigidBodyTest, ChildCollidersFormOneCompoundBody) {
    eng::World world;
    MakeGround(world);
    // A hammer standing on its head: the handle on the body's object, the head on a child below.
    auto& hammer = MakeBox(world, "Hammer", {0.0f, 2.0f, 0.0f}, {0.2f, 1.0f, 0.2f});
    // Mass 0 leaves the head without a body of its own, so its collider joins the hammer's.
    // Positions are in world space: 1.4 is 0.6 below the hammer's centre, and the head's top at
    // 1.5 meets the lower end of the handle.
    auto& head = MakeBox(world, "Head", {0.0f, 1.4f, 0.0f}, {0.8f, 0.2f, 0.8f}, 0.0f, &hammer.transform());
    auto& recorder = hammer.AddComponent<testing_support::MessageRecorder>();
    auto& physics = eng::PhysicsWorld::Of(world);
    RunFrames(world, 150);
    EXPECT_EQ(physics.bodyCount(), 1);
    EXPECT_NEAR(head.transform().positionInParent().y, -0.6f, 1e-4f)
        << "the child keeps its place on the body";
    // The hammer's centre is 0.6 above the head's centre, which is half of 0.2 above the ground:
    // 0.6 + 0.1 = 0.7.
    EXPECT_NEAR(hammer.transform().position().y, 0.7f, 0.01f) << "resting on its head";
    // This has to be an ASSERT, because the next check reads contact 0 of the last enter message.
    ASSERT_EQ(recorder.collisionEnter, 1) << "the body hears about contacts of its child colliders";
    EXPECT_EQ(recorder.lastEnter.GetContact(0).thisCollider.get(), head.Find<eng::Collider>())
        << "the contact names the child collider that touched";

    eng::RayHit hit;
    const glm::vec3 headPoint = head.transform().position();
    // The ray starts 3 m to the side at the head's height and runs back towards it, meeting the
    // 0.8 m wide head after about 2.6 m.
    ASSERT_TRUE(physics.CastRay({headPoint + glm::vec3(3, 0, 0), {-1, 0, 0}}, hit, 10.0f, -1,
                                eng::TriggerHits::WorldDefault));
    EXPECT_EQ(hit.collider.get(), head.Find<eng::Collider>()) << "the cast names the child collider";
    // The hit splits its answer: the collider is the child's, while the body and the transform
    // belong to the object that carries the body.
    EXPECT_EQ(hit.rigidBody.get(), hammer.Find<eng::RigidBody>());
    EXPECT_EQ(hit.transform.get(), &hammer.transform());

    // Just the collider goes; the head's object stays as a child without a shape. The body must
    // rebuild its compound and drop by 0.2 m, until the handle's half length of 0.5 carries it.
    world.DestroyAtOnce(*head.Find<eng::Collider>());
    RunFrames(world, 150);
    EXPECT_NEAR(hammer.transform().position().y, 0.5f, 0.05f) << "without its head it stands on its handle";
    EXPECT_EQ(physics.colliderCount(), 2) << "the handle and the ground";
}

TEST(RigidBodyTest, MeshColliderCollidesWithItsTrianglesWhenKinematicAndItsHullWhenDynamic) {
    eng::World world;
    MakeGround(world);
    auto& pyramid = world.CreateObject("Pyramid");
    pyramid.transform().SetPosition({0.0f, 2.0f, 0.0f});
    auto& mesh = pyramid.AddComponent<eng::MeshCollider>();
    // Four base corners at y = 0 and the tip at y = 1. The first four triangles are the sloping
    // sides, the last two the base.
    mesh.SetMesh({{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 1, 0}},
                  {0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0, 0, 1, 2, 0, 2, 3},
                  {}});
    auto& body = pyramid.AddComponent<eng::RigidBody>();
    body.kinematic = true;
    RunFrames(world, 10);
    eng::RayHit hit;
    ASSERT_TRUE(eng::PhysicsWorld::Of(world).CastRay({{0.5f, 5.0f, 0.0f}, {0, -1, 0}}, hit, 10.0f, -1,
                                                     eng::TriggerHits::WorldDefault));
    // The side falls from height 1 at x = 0 to 0 at x = 1, so it is 0.5 high at x = 0.5, and the
    // object stands at 2.0.
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f) << "on a slope of the pyramid";
    EXPECT_GE(hit.triangleIndex, 0);
    EXPECT_NEAR(pyramid.transform().position().y, 2.0f, 1e-6f) << "kinematic: stays where it is put";

    // The switch changes the shape as well as the motion, so the collider has to be rebuilt while
    // the world is running.
    body.kinematic = false;
    RunFrames(world, 120);
    // The mesh has its origin in the plane of its base, so a pyramid at rest has its position near
    // 0, not at half its height.
    EXPECT_NEAR(pyramid.transform().position().y, 0.01f, 0.02f) << "dynamic: its hull rests on its base";
    ASSERT_TRUE(eng::PhysicsWorld::Of(world).CastRay({{0.5f, 5.0f, 0.0f}, {0, -1, 0}}, hit, 10.0f, -1,
                                                     eng::TriggerHits::WorldDefault));
    // The pyramid is convex, so its hull has the same outline and the ray still hits. The missing
    // triangle index is what tells the two shapes apart.
    EXPECT_EQ(hit.triangleIndex, -1) << "a hull has no triangles";
}

// Two runs of the same scene give the same poses, bit for bit.
TEST(RigidBodyTest, TwoRunsOfTheSameSceneAreIdentical) {
    auto run = [] {
        // Each run has a world of its own, so no cached contact or sleeping state can pass from
        // one to the other.
        eng::World world;
        MakeGround(world);
        for (int i = 0; i < 12; ++i) {
            // Small offsets and growing tilts make the falling boxes knock against each other, and
            // such a pile quickly magnifies any difference in the order of calculation.
            auto& box = MakeBox(world, "Box", {0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)});
            box.transform().SetEulerDegrees({10.0f * i, 7.0f * i, 0.0f});
        }
        RunFrames(world, 200);
        std::vector<float> poses;
        // The poses are compared by index, so the order in which the bodies are found must repeat
        // as well.
        for (auto* body : world.FindAllInScene<eng::RigidBody>()) {
            const glm::vec3 p = body->transform().position();
            const glm::quat q = body->transform().rotation();
            poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return poses;
    };
    const auto first = run();
    const auto second = run();
    // Twelve bodies with 7 numbers each make 84. Without this check two empty lists would count as
    // identical.
    ASSERT_EQ(first.size(), 12u * 7u);
    EXPECT_EQ(first, second);
}

}  // namespace
