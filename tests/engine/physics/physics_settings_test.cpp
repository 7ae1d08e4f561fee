// What content sets on bodies and colliders beyond their shape: layers that never collide,
// materials, a cap on turning speed, continuous collision, and smooth drawing between steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/content/content_error.h"
#include "engine/content/layers.h"
#include "engine/content/resources.h"
#include "engine/physics/pose_interpolator.h"
#include "support/log_capture.h"
#include "support/physics_scene.h"
#include "support/temp_folder.h"

namespace {

using testing_support::MakeBox;
using testing_support::MakeGround;
using testing_support::RunFrames;
using testing_support::RunSeconds;

TEST(PhysicsSettingsTest, LayersPairedAsNeverCollidingPassThroughEachOther) {
    testing_support::TempContent content;
    content.Write("layers.json", R"({"0": "Default", "9": "Garbage", "14": "LandingZone",
                                     "neverCollide": [["Garbage", "LandingZone"]]})");
    // The pair is written once, as Garbage then LandingZone, yet must hold in both orders. A layer
    // that is not listed with itself still collides with itself.
    EXPECT_FALSE(eng::Layers::Collide(9, 14));
    EXPECT_FALSE(eng::Layers::Collide(14, 9));
    EXPECT_TRUE(eng::Layers::Collide(9, 9));
    EXPECT_TRUE(eng::Layers::Collide(0, 14));
    eng::World world;
    // The ground is on layer 14 and the garbage on 9, while the crate keeps the layer it was made
    // with. The boxes start 3 m apart, so neither can hold up the other.
    MakeGround(world).SetLayer(14);
    auto& garbage = MakeBox(world, "Garbage", {0.0f, 2.0f, 0.0f});
    garbage.SetLayer(9);
    auto& crate = MakeBox(world, "Crate", {3.0f, 2.0f, 0.0f});
    RunSeconds(world, 1.5f);
    EXPECT_LT(garbage.transform().position().y, -1.0f) << "garbage falls through the landing zone";
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f) << "a default box lands on it";

    // "Nothing" is given no number in this file, so the pair cannot be resolved.
    content.Write("layers.json", R"({"9": "Garbage", "neverCollide": [["Garbage", "Nothing"]]})");
    // Both calls must come before the next query, or it would be answered from the first file
    // instead of the rewritten one.
    eng::Resources::UnloadAll();
    eng::Layers::Reload();
    try {
        eng::Layers::IndexOf("Garbage");
        ADD_FAILURE() << "an unknown layer name is refused";
    } catch (const eng::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("Nothing"), std::string::npos) << e.what();
    }
    // Reloading again makes Collide, not IndexOf, the first call to meet the bad file. The log
    // capture has to exist before that call to hold its message.
    eng::Resources::UnloadAll();
    eng::Layers::Reload();
    testing_support::LogCapture log;
    EXPECT_TRUE(eng::Layers::Collide(0, 9)) << "physics, asking first, is never thrown at";
    EXPECT_TRUE(log.Contains("Nothing")) << "but the fault is in the log";
}

TEST(PhysicsSettingsTest, BouncinessAndFrictionComeFromTheColliders) {
    eng::World world;
    auto& ground = MakeGround(world, 20.0f);
    auto& ball = MakeBox(world, "Ball", {0.0f, 3.0f, 0.0f}, glm::vec3(0.5f));
    // Just the ball's collider is changed. The ground keeps its default, so a high value on one
    // side of a contact must be enough for a bounce.
    ball.Find<eng::Collider>()->bounciness = 0.9f;
    auto& dull = MakeBox(world, "Dull", {3.0f, 3.0f, 0.0f}, glm::vec3(0.5f));
    float highest = 0.0f;
    float dullHighest = 0.0f;
    for (int i = 0; i < 90; ++i) {
        RunFrames(world, 1);
        // Both boxes start at y = 3, which would pass the 1 m check by itself. Counting from frame
        // 51 leaves out that first fall, so the peak is that of a rebound. A 0.5 m box at rest has
        // its centre at 0.25, just under the 0.3 limit.
        if (i > 50) highest = std::max(highest, ball.transform().position().y);
        if (i > 50) dullHighest = std::max(dullHighest, dull.transform().position().y);
    }
    EXPECT_GT(highest, 1.0f) << "a bouncy box bounces off the plain ground";
    EXPECT_LT(dullHighest, 0.3f) << "a plain one does not";

    // Sliding boxes: one on ice stops later.
    ground.Find<eng::Collider>()->friction = 1.0f;
    auto& rough = MakeBox(world, "Rough", {-10.0f, 0.25f, 5.0f}, glm::vec3(0.5f));
    auto& icy = MakeBox(world, "Icy", {-10.0f, 0.25f, -5.0f}, glm::vec3(0.5f));
    icy.Find<eng::Collider>()->friction = 0.05f;
    RunFrames(world, 2);
    // Both boxes get the same speed on the same ground, so the gap in x after one second comes
    // from the icy collider's friction of 0.05.
    rough.Find<eng::RigidBody>()->velocity = {5.0f, 0.0f, 0.0f};
    icy.Find<eng::RigidBody>()->velocity = {5.0f, 0.0f, 0.0f};
    RunSeconds(world, 1.0f);
    EXPECT_GT(icy.transform().position().x, rough.transform().position().x + 1.0f);
}

TEST(PhysicsSettingsTest, ABodyNeverTurnsFasterThanItsMaximumAngularSpeed) {
    eng::World world;
    auto& can = MakeBox(world, "Can", {0.0f, 5.0f, 0.0f}, glm::vec3(0.3f));
    auto* body = can.Find<eng::RigidBody>();
    body->affectedByGravity = false;
    body->maxAngularSpeed = 5.0f;
    // The impulse is far beyond the cap. A solid 0.3 m cube of 1 kg has an inertia of 0.3² / 6 =
    // 0.015, so 100 would ask for about 6,667 rad/s.
    body->AddTorque({0.0f, 100.0f, 0.0f}, eng::ForceUnit::NewtonSeconds);
    RunFrames(world, 3);
    // The lower bound of 4.9 matters as much as the cap: it shows that the speed is cut to the
    // limit and the impulse is not thrown away.
    EXPECT_LE(glm::length(body->angularVelocity), 5.0f + 1e-4f);
    EXPECT_GT(glm::length(body->angularVelocity), 4.9f) << "capped, less its angular drag";
}

TEST(PhysicsSettingsTest, ASmallFastBodyWithContinuousCollisionDoesNotPassThroughAWall) {
    // The discrete run is the control. If the can did not tunnel there, stopping in the continuous
    // run would prove nothing.
    for (const bool continuous : {false, true}) {
        SCOPED_TRACE(continuous ? "continuous" : "discrete");
        eng::World world;
        // Mass 0 makes a collider without a body, so the wall cannot be pushed away. It spans x =
        // 4.9 to 5.1.
        MakeBox(world, "Wall", {5.0f, 0.0f, 0.0f}, {0.2f, 4.0f, 4.0f}, 0.0f);
        auto& can = MakeBox(world, "Can", {0.0f, 0.0f, 0.0f}, glm::vec3(0.1f));
        auto* body = can.Find<eng::RigidBody>();
        body->affectedByGravity = false;
        body->continuousCollision = continuous;
        // From x = 0 the can is near 3 after one step and near 6 after the next, so no step ends
        // inside the wall.
        body->velocity = {150.0f, 0.0f, 0.0f};  // 3 m a step
        RunFrames(world, 12);
        if (continuous) {
            EXPECT_LT(can.transform().position().x, 5.0f) << "it stops at the wall";
        } else {
            EXPECT_GT(can.transform().position().x, 5.0f) << "without it, the can tunnels (the case to mend)";
        }
    }
}

TEST(PhysicsSettingsTest, AnInterpolatedLookMovesEveryFrameWhileTheBodyStepsAtItsOwnRate) {
    eng::World world;
    auto& box = MakeBox(world, "Box", {0.0f, 50.0f, 0.0f});
    // The look is a child of the box, so without the interpolator it would stand still in the same
    // frames as the box.
    auto& look = world.CreateObject("Look", &box.transform());
    look.transform().SetPositionInParent({0.0f, 1.0f, 0.0f});
    look.AddComponent<eng::PoseInterpolator>();
    RunFrames(world, 10);
    int bodyStill = 0;
    int lookStill = 0;
    float bodyY = box.transform().position().y;
    float lookY = look.transform().position().y;
    // 60 frames last one second, which holds about 50 steps of 0.02 s. Some 10 frames therefore
    // have no step, and the check for at least 9 leaves room for one at the edges.
    for (int i = 0; i < 60; ++i) {
        RunFrames(world, 1);
        // Exact comparison is meant here: a falling body changes its height with a step and keeps
        // the very same value without one.
        bodyStill += box.transform().position().y == bodyY ? 1 : 0;
        lookStill += look.transform().position().y == lookY ? 1 : 0;
        bodyY = box.transform().position().y;
        lookY = look.transform().position().y;
        // The look may trail by what the body covers in one step: at 5 m/s that is 0.1 m, plus 1
        // cm of slack.
        const float stepTravel = std::abs(box.Find<eng::RigidBody>()->velocity.y) * 0.02f;
        EXPECT_NEAR(lookY, bodyY + 1.0f, stepTravel + 0.01f) << "a step behind at most";
    }
    EXPECT_GE(bodyStill, 9) << "frames without a step leave the body where it was";
    EXPECT_EQ(lookStill, 0) << "the look moves on every frame";
}

}  // namespace
