// Contact and trigger messages: begin, stay and end from the pairs of consecutive steps, and
// handlers that change the scene while messages are delivered.
#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"
#include "support/log_capture.h"
#include "support/physics_scene.h"

namespace {

using testing_support::MakeBox;
using testing_support::MakeGround;
using testing_support::MessageRecorder;
using testing_support::RunFrames;

// Runs one box through three phases: landing, resting until it sleeps, and being lifted away.
// Recorders on both objects let each side's messages be compared.
TEST(ContactMessagesTest, ContactBeginsOnceStaysWhileRestingAndEndsWhenLiftedAway) {
    eng::World world;
    auto& ground = MakeGround(world);
    auto& groundRecorder = ground.AddComponent<MessageRecorder>();
    auto& box = MakeBox(world, "Box", {0.0f, 0.8f, 0.0f});
    auto& recorder = box.AddComponent<MessageRecorder>();
    // The box starts at y = 0.8 and rests with its centre near 0.5, so it drops about 0.3 and
    // settles well within these frames.
    RunFrames(world, 60);
    EXPECT_EQ(recorder.collisionEnter, 1);
    EXPECT_EQ(groundRecorder.collisionEnter, 1) << "both sides hear the contact";
    EXPECT_EQ(recorder.collisionExit, 0);
    ASSERT_EQ(recorder.lastEnter.collider.get(), ground.Find<eng::Collider>());
    EXPECT_FALSE(recorder.lastEnter.rigidBody) << "the ground is static";
    EXPECT_EQ(recorder.lastEnter.object.get(), &ground);
    // GetContact(0) below needs at least one contact point, so the test stops here if there is
    // none.
    ASSERT_GE(recorder.lastEnter.contactCount(), 1);
    EXPECT_NEAR(recorder.lastEnter.GetContact(0).normal.y, 1.0f, 1e-3f) << "from the ground towards the box";
    EXPECT_NEAR(recorder.lastEnter.GetContact(0).point.y, 0.0f, 0.02f);
    // The normal is given from the receiver's side. It points from the other collider towards the
    // one being told, so the same contact reads +1 for the box and -1 for the ground.
    EXPECT_NEAR(groundRecorder.lastEnter.GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(groundRecorder.lastEnter.rigidBody.get(), box.Find<eng::RigidBody>());

    // Stay messages have been counted since the landing. The checks below use differences from
    // this value, so they cover only the frames run after it.
    const int stay = recorder.collisionStay;
    RunFrames(world, 300);  // long enough to fall asleep
    EXPECT_TRUE(box.Find<eng::RigidBody>()->IsSleeping());
    // Over 300 frames the count must grow but stay under 250, which shows that the messages
    // stopped part of the way through. The next 60 frames must then add nothing.
    const int staysWhileAwake = recorder.collisionStay - stay;
    EXPECT_GT(staysWhileAwake, 0) << "one stay message a step while it rests awake";
    EXPECT_LT(staysWhileAwake, 250) << "none while the pair sleeps";
    RunFrames(world, 60);
    EXPECT_EQ(recorder.collisionStay - stay, staysWhileAwake) << "a sleeping pair stays touching quietly";
    EXPECT_EQ(recorder.collisionEnter, 1);
    EXPECT_EQ(recorder.collisionExit, 0);

    // With gravity off the box hovers at its new height, so the exit comes from the move alone and
    // no second landing can add an enter.
    box.Find<eng::RigidBody>()->affectedByGravity = false;
    // The body is asleep at this point. Writing the transform must still reach physics and end the
    // pair, though no force or collision wakes the box.
    box.transform().SetPosition({0.0f, 3.0f, 0.0f});
    RunFrames(world, 30);
    EXPECT_EQ(recorder.collisionExit, 1);
    EXPECT_EQ(groundRecorder.collisionExit, 1);
    EXPECT_EQ(recorder.collisionEnter, 1);
    // The log holds two entries although many stay messages were counted, so the recorder counts
    // stays without logging them.
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"enter Ground", "exit Ground"}));
}

// The zone spans y = 1.5 to 2.5. The ball has radius 0.25 and falls from 4, so it overlaps while
// its centre is between 2.75 and 1.25, and then drops clear. The zone has no body of its own; the
// ball's body is enough for both sides to be told.
TEST(ContactMessagesTest, TriggerReportsEnterAndExitOnceEach) {
    eng::World world;
    auto& zone = world.CreateObject("Zone");
    zone.transform().SetPosition({0.0f, 2.0f, 0.0f});
    auto& zoneCollider = zone.AddComponent<eng::BoxCollider>();
    zoneCollider.size = {3.0f, 1.0f, 3.0f};
    zoneCollider.trigger = true;
    auto& zoneRecorder = zone.AddComponent<MessageRecorder>();
    auto& ball = world.CreateObject("Ball");
    ball.transform().SetPosition({0.0f, 4.0f, 0.0f});
    ball.AddComponent<eng::SphereCollider>().radius = 0.25f;
    ball.AddComponent<eng::RigidBody>();
    auto& ballRecorder = ball.AddComponent<MessageRecorder>();
    RunFrames(world, 120);  // falls through the zone and on
    EXPECT_LT(ball.transform().position().y, 0.0f) << "a trigger does not block";
    EXPECT_EQ(zoneRecorder.log, (std::vector<std::string>{"trigger-enter Ball", "trigger-exit Ball"}));
    EXPECT_EQ(ballRecorder.log, (std::vector<std::string>{"trigger-enter Zone", "trigger-exit Zone"}));
    EXPECT_EQ(zoneRecorder.collisionEnter + zoneRecorder.collisionStay, 0)
        << "triggers report enter and exit only";
}

TEST(ContactMessagesTest, StaticAndKinematicCollidersDoNotTouchButTriggersSeeKinematicBodies) {
    eng::World world;
    MakeGround(world);
    auto& piece = MakeBox(world, "Piece", {0.0f, 0.5f, 0.0f});
    piece.Find<eng::RigidBody>()->kinematic = true;
    auto& recorder = piece.AddComponent<MessageRecorder>();
    // Zone shares the piece's centre and is larger, so the two overlap from the first step. The
    // final 0 is the mass and leaves it static.
    auto& zone = MakeBox(world, "Zone", {0.0f, 0.5f, 0.0f}, glm::vec3(2.0f), 0.0f);
    // The flag is set before any frame runs, so the pair is a trigger pair from its first step and
    // no solid contact comes before it.
    zone.Find<eng::BoxCollider>()->trigger = true;
    RunFrames(world, 10);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"trigger-enter Zone"}))
        << "no contact with the static ground; the static trigger sees the kinematic body";
    // Disabling the collider is not the same as moving it away. The overlap ends, but the piece
    // gets no exit message, so a handler that counts enters against exits can't rely on them
    // balancing here.
    zone.Find<eng::Collider>()->SetEnabled(false);
    RunFrames(world, 10);
    EXPECT_EQ(recorder.triggerExit, 0) << "a collider that leaves physics drops out of its pairs silently";
}

// A handler that destroys, disables and reparents in the middle of the messages of a step.
class Wrecker : public eng::Component {
public:
    // Chooses its action by the name of the object that touched the ground. All of it happens
    // inside message delivery, so the physics world has to cope with pairs whose objects change
    // under it.
    void OnContactBegin(const eng::Contact& c) override {
        eng::SceneObject& other = c.collider->object();
        if (other.name() == "Doomed") {
            // The object is gone once this call returns, so `other` must not be read again; hence
            // the return before the remaining name checks.
            world().DestroyAtOnce(other);
            return;
        }
        // Only the body is disabled. The object and its collider stay in the scene.
        if (other.name() == "Disabled") other.Find<eng::RigidBody>()->SetEnabled(false);
        if (other.name() == "Moved") {
            // The body goes under the carrier; a loose static collider joins the carrier's body.
            eng::Transform& carrier = world().FindObject("Carrier")->transform();
            // The handler relies on Carrier and Loose being in the world, as the lookups are used
            // without a null check.
            other.transform().SetParent(&carrier);
            world().FindObject("Loose")->transform().SetParent(&carrier);
            ++moved;
        }
    }
    // Counts how often the reparenting branch ran. A value of 1 shows that the new parent did not
    // make the contact begin again.
    int moved = 0;
};

// Three boxes start 0.1 above their resting height and land on the ground that carries the
// Wrecker, so each one meets a different branch. The second half moves the carrier to show that
// the rearranged bodies still work.
TEST(ContactMessagesTest, HandlersMayDestroyDisableAndReparentBodies) {
    testing_support::LogCapture log;
    eng::World world;
    auto& ground = MakeGround(world);
    auto& wrecker = ground.AddComponent<Wrecker>();
    MakeBox(world, "Doomed", {-3.0f, 0.6f, 0.0f}).AddComponent<MessageRecorder>();
    auto& disabled = MakeBox(world, "Disabled", {0.0f, 0.6f, 0.0f});
    auto& moved = MakeBox(world, "Moved", {3.0f, 0.6f, 0.0f});
    auto& carrier = MakeBox(world, "Carrier", {3.0f, 5.0f, 0.0f});
    // A kinematic carrier does not fall, so it stays at y = 5, clear of the boxes below.
    carrier.Find<eng::RigidBody>()->kinematic = true;
    auto& loose = MakeBox(world, "Loose", {6.0f, 5.0f, 0.0f}, glm::vec3(1.0f), 0.0f);
    auto& movedRecorder = moved.AddComponent<MessageRecorder>();
    RunFrames(world, 30);
    EXPECT_EQ(world.FindObject("Doomed"), nullptr);
    const float disabledY = disabled.transform().position().y;
    EXPECT_EQ(wrecker.moved, 1);
    EXPECT_EQ(moved.transform().parent(), &carrier.transform());
    EXPECT_EQ(loose.transform().parent(), &carrier.transform());
    // Doomed was destroyed, Disabled has its body switched off, and Loose has only a collider,
    // which leaves two bodies of the five boxes.
    EXPECT_EQ(eng::PhysicsWorld::Of(world).bodyCount(), 2) << "the carrier and the moved box";
    EXPECT_NEAR(moved.transform().position().y, 0.5f, 0.02f)
        << "a dynamic body under another object still rests";
    // Joining the carrier's hierarchy must keep the existing ground contact, so the box hears no
    // exit.
    EXPECT_EQ(movedRecorder.collisionExit, 0);

    // Only the parent is moved. Moved and Loose both started at z = 0, so they should arrive at z
    // = 2 through the hierarchy.
    carrier.transform().SetPosition(carrier.transform().position() + glm::vec3(0.0f, 0.0f, 2.0f));
    RunFrames(world, 30);
    EXPECT_NEAR(disabled.transform().position().y, disabledY, 1e-6f) << "a disabled body no longer moves";
    EXPECT_NEAR(moved.transform().position().z, 2.0f, 1e-3f) << "moving the parent moves the child body";
    eng::RayHit hit;
    // Loose sits 3 to the side of the carrier, at x = 6, and z = 2 is where it must be after the
    // shift. The ray therefore finds it only if its collider followed, and the carrier's own box
    // is out of the way.
    ASSERT_TRUE(eng::PhysicsWorld::Of(world).CastRay({{6.0f, 9.0f, 2.0f}, {0, -1, 0}}, hit, 10.0f, -1,
                                                     eng::TriggerHits::WorldDefault));
    EXPECT_EQ(hit.collider.get(), loose.Find<eng::Collider>());
    EXPECT_EQ(hit.rigidBody.get(), carrier.Find<eng::RigidBody>()) << "the loose collider joined the carrier";
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

}  // namespace
