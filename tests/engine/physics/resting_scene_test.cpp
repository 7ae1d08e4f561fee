// A scene at rest: a step looks only at what is awake or was written to, so every kind of write
// to a sleeping body, a still kinematic one or a static collider must still be seen at the next
// step, and the contact messages must pick up again once something moves.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/physics/physics_world.h"
#include "support/physics_scene.h"

namespace {

using testing_support::MakeBox;
using testing_support::MakeGround;
using testing_support::MessageRecorder;
using testing_support::RunSeconds;

// Three boxes resting in a row two levels below a plot root, and a kinematic box held still in
// the air, left until every body sleeps.
struct RestingPlot {
    eng::World world;
    eng::SceneObject& ground = MakeGround(world);
    eng::SceneObject& plot = world.CreateObject("Plot");
    eng::SceneObject& row = world.CreateObject("Row", &plot.transform());
    eng::SceneObject& a = MakeBox(world, "A", {-2.0f, 0.5f, 0.0f}, glm::vec3(1.0f), 1.0f, &row.transform());
    eng::SceneObject& b = MakeBox(world, "B", {0.0f, 0.5f, 0.0f}, glm::vec3(1.0f), 1.0f, &row.transform());
    eng::SceneObject& c = MakeBox(world, "C", {2.0f, 0.5f, 0.0f}, glm::vec3(1.0f), 1.0f, &row.transform());
    eng::SceneObject& held = MakeBox(world, "Held", {6.0f, 3.0f, 0.0f});

    RestingPlot() {
        held.Find<eng::RigidBody>()->kinematic = true;
        RunSeconds(world, 4.0f);
    }
    eng::RigidBody& body(eng::SceneObject& o) { return *o.Find<eng::RigidBody>(); }
    bool allAsleep() { return body(a).IsSleeping() && body(b).IsSleeping() && body(c).IsSleeping(); }
};

struct WriteCase {
    std::string what;
    std::function<void(RestingPlot&)> write;
    std::function<bool(RestingPlot&)> seen;  // after the write and one second
};

TEST(RestingSceneTest, EveryWriteToASceneAtRestIsSeenAtTheNextStep) {
    const WriteCase cases[] = {
        {"a velocity given to a sleeping body moves it",
         [](RestingPlot& p) {
             p.body(p.a).velocity = {0.0f, 0.0f, 4.0f};
         },
         [](RestingPlot& p) { return p.a.transform().position().z > 0.5f; }},
        {"a still kinematic body made dynamic falls",
         [](RestingPlot& p) { p.body(p.held).kinematic = false; },
         [](RestingPlot& p) { return p.held.transform().position().y < 1.0f; }},
        {"moving the plot's root carries the sleeping bodies below it",
         [](RestingPlot& p) {
             p.plot.transform().SetPosition({0.0f, 0.0f, 5.0f});
         },
         [](RestingPlot& p) {
             return std::abs(p.b.transform().position().z - 5.0f) < 0.05f &&
                    std::abs(p.b.transform().position().y - 0.5f) < 0.05f;
         }},
        {"a ground made a trigger lets what rests on it fall",
         [](RestingPlot& p) { p.ground.Find<eng::BoxCollider>()->trigger = true; },
         [](RestingPlot& p) { return p.c.transform().position().y < -1.0f; }},
        {"a resting box's collider shrunk lets it settle lower",
         [](RestingPlot& p) { p.b.Find<eng::BoxCollider>()->size = glm::vec3(0.5f); },
         [](RestingPlot& p) { return p.b.transform().position().y < 0.3f; }},
        {"a force on a sleeping body wakes and moves it",
         [](RestingPlot& p) {
             p.body(p.c).AddForce({0.0f, 400.0f, 0.0f});
         },
         [](RestingPlot& p) { return p.c.transform().position().y > 0.6f || !p.body(p.c).IsSleeping(); }},
    };
    for (const WriteCase& c : cases) {
        RestingPlot plot;
        ASSERT_TRUE(plot.allAsleep()) << c.what;
        c.write(plot);
        RunSeconds(plot.world, 1.0f);
        EXPECT_TRUE(c.seen(plot)) << c.what;
    }
}

TEST(RestingSceneTest, ContactMessagesPickUpAgainOnceARestingBodyMoves) {
    RestingPlot plot;
    auto& recorder = plot.a.AddComponent<MessageRecorder>();
    RunSeconds(plot.world, 1.0f);
    ASSERT_TRUE(plot.allAsleep());
    EXPECT_EQ(recorder.collisionExit, 0);
    EXPECT_EQ(recorder.collisionStay, 0) << "a sleeping pair hears no stay messages";

    plot.a.transform().SetPosition({-2.0f, 3.0f, 0.0f});
    RunSeconds(plot.world, 0.1f);
    EXPECT_EQ(recorder.collisionExit, 1) << "lifted off the ground";
    RunSeconds(plot.world, 1.5f);
    EXPECT_EQ(recorder.collisionEnter, 1) << "and back on it";
    EXPECT_EQ(recorder.log.back(), "enter Ground");
}

}  // namespace
