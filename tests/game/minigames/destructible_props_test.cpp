// Destructible props: pieces armed by a zone when the prop is created, released or destroyed by
// a hit; the one-shot particle trigger; timed removal of effect objects; the authoring
// operations on a prop.
#include <gtest/gtest.h>

#include "engine/anim/particle_system.h"
#include "engine/content/spawn.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/world.h"
#include "game/minigames/cleaning/component_destroyer_script.h"
#include "game/minigames/cleaning/destroy_go.h"
#include "game/minigames/cleaning/destroyable_by_collision.h"
#include "game/minigames/cleaning/destroyable_part.h"
#include "game/minigames/cleaning/destroyable_zone.h"
#include "game/minigames/cleaning/particle_trigger.h"
#include "game/register_game.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

// Each frame advances the world by the same fixed step, so the tests below can measure time by
// counting frames, 60 of them to a second.
void RunFrames(eng::World& world, int frames) {
    for (int i = 0; i < frames; ++i) world.Frame(eng::World::kHeadlessFrameTime);
}

// A kinematic piece in the air.
std::string Piece(const std::string& name, float x, const std::string& extra = "") {
    // `extra` is pasted straight after the type of the DestroyablePart entry, so it must start
    // with a comma and leave the closing brace to the last literal. The box spans heights 0.75 to
    // 1.25.
    return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(x) +
           R"(, 1, 0]}, "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
        {"type": "RigidBody", "kinematic": true}, {"type": "DestroyablePart")" +
           extra + "}]}";
}

// Gives each test a world with a ground that is already past its start. The fence is only written
// to the content folder here; a test spawns it itself, because what happens at creation is part of
// what is checked.
class DestructiblePropsTest : public ::testing::Test {
protected:
    // Along x the zone reaches from 1 - 1.5 = -0.5 to 2.5. The pieces at 0 and 2 lie inside it,
    // while the one at 4 starts at 3.75 and stays clear.
    void SetUp() override {
        RegisterGameTypes();
        // A fence of three pieces; the zone covers the first two only.
        content.Write("props/fence.json", R"({"name": "Fence", "children": [)" + Piece("Armed", 0.0f) + ", " +
                                              Piece("Brittle", 2.0f, R"(, "destroyAtCollision": true)") +
                                              ", " + Piece("Outside", 4.0f) + R"(,
            {"name": "Zone", "transform": {"position": [1, 1, 0]},
             "components": [{"type": "BoxCollider", "size": [3, 1, 1], "trigger": true}, {"type": "DestroyableZone"}]}]})");
        // The box is 1 high and centred at -0.5, which puts the ground's surface at height 0.
        content.Write("ground.json", R"({"name": "Ground", "transform": {"position": [0, -0.5, 0]},
            "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]})");
        eng::SpawnTemplate(world, "ground.json");
        RunFrames(world, 12);  // props come with plots, well after the tenth frame
    }
    // A ball dropped on the piece at `x`.
    eng::SceneObject& DropBall(float x, const std::string& tag = "") {
        // The ball's lowest point starts at 1.8 and a piece's top is at 1.25, so it falls 0.55
        // before the hit and the caller must run frames to see it.
        auto& ball = world.CreateObject("Ball");
        ball.SetTag(tag);
        ball.transform().SetPosition({x, 2.0f, 0.0f});
        ball.AddComponent<eng::SphereCollider>().radius = 0.2f;
        ball.AddComponent<eng::RigidBody>();
        return ball;
    }
    // Looks the piece up by name on each call and dereferences the result, so it suits only pieces
    // that still exist; for a destroyed one, test FindObject itself.
    DestroyablePart& Part(const char* name) { return *world.FindObject(name)->Find<DestroyablePart>(); }
    eng::RigidBody& Body(const char* name) { return *world.FindObject(name)->Find<eng::RigidBody>(); }

    // Declared before the world, so the folder is set up first and outlives everything spawned
    // from it.
    testing_support::TempContent content;
    eng::World world;
};

TEST_F(DestructiblePropsTest, TheZoneArmsWhatItOverlapsWhenThePropIsCreatedAndThenGoesOff) {
    eng::SpawnTemplate(world, "props/fence.json");
    auto& zone = *world.FindObject("Zone")->Find<DestroyableZone>();
    EXPECT_FALSE(zone.isOn);
    EXPECT_FALSE(zone.collider->enabled()) << "off from creation";
    // A single frame, to catch the zone while it is on; by the end of the third it is off again.
    RunFrames(world, 1);
    EXPECT_TRUE(zone.isOn) << "on from its first frame, until a physics step has seen it";
    RunFrames(world, 2);
    EXPECT_FALSE(zone.isOn);
    EXPECT_FALSE(zone.collider->enabled());
    // False means armed and waiting for a hit. A piece no zone has touched reads true, and so does
    // a released one.
    EXPECT_FALSE(Part("Armed").isDynamic);
    EXPECT_FALSE(Part("Brittle").isDynamic);
    EXPECT_TRUE(Part("Outside").isDynamic) << "outside every zone: never armed";
}

TEST_F(DestructiblePropsTest, AHitReleasesAnArmedPieceWithTheDampingSequenceAndOnlyOnce) {
    eng::SpawnTemplate(world, "props/fence.json");
    // Three frames let the zone arm its pieces and go off before a ball arrives.
    RunFrames(world, 3);
    DropBall(0.0f);
    DropBall(4.0f);
    eng::RigidBody& armed = Body("Armed");
    int frames = 0;
    // Stops on the very frame of the hit, because the damping checks below count from it. The
    // limit of 60 ends the loop if no hit comes.
    while (armed.kinematic && frames < 60) {
        RunFrames(world, 1);
        ++frames;
    }
    ASSERT_FALSE(armed.kinematic) << "released by the hit";
    EXPECT_TRUE(Part("Armed").isDynamic);
    EXPECT_EQ(armed.drag, 1000.0f);
    EXPECT_EQ(armed.angularDrag, 1000.0f);
    const float heldAt = armed.transform().position().y;
    // With the frame of the hit this makes five, one short of the release of the damping.
    RunFrames(world, 4);
    EXPECT_EQ(armed.drag, 1000.0f);
    EXPECT_NEAR(armed.transform().position().y, heldAt, 0.05f) << "held almost still";
    RunFrames(world, 1);  // 0.1 s of real time: six frames, counting the frame of the hit
    EXPECT_EQ(armed.drag, 1.0f);
    EXPECT_EQ(armed.angularDrag, 0.5f);
    RunFrames(world, 60);
    // Lying on the ground, the piece has its centre at about 0.25, against 1 where it was held.
    EXPECT_LT(armed.transform().position().y, 0.4f) << "then it falls";

    // The damping sequence sets 1000 and then 1, so a 3 that survives shows that the second hit
    // did not start it again.
    armed.drag = 3.0f;
    DropBall(armed.transform().position().x);
    RunFrames(world, 60);
    EXPECT_EQ(armed.drag, 3.0f) << "a released piece ignores further hits";
    EXPECT_TRUE(Body("Outside").kinematic) << "hit, but never armed";
}

TEST_F(DestructiblePropsTest, AnArmedPieceThatBreaksOnCollisionIsDestroyedByTheFirstHit) {
    eng::SpawnTemplate(world, "props/fence.json");
    RunFrames(world, 3);
    DropBall(2.0f);
    RunFrames(world, 40);
    EXPECT_EQ(world.FindObject("Brittle"), nullptr);
    EXPECT_NE(world.FindObject("Armed"), nullptr);
}

TEST_F(DestructiblePropsTest, TheParticleTriggerPlaysOnceForItsTag) {
    // The trigger reaches 0.1 above the ground, so a ball settling there enters it. The effect
    // does not play on creation, which leaves the trigger as the only thing that can start it.
    content.Write("vfx/splash.json", R"({"name": "Splash", "components": [
        {"type": "BoxCollider", "size": [2, 0.2, 2], "trigger": true},
        {"type": "ParticleSystem", "playWhenCreated": false},
        {"type": "ParticleTrigger", "tags": "RagDoll"}]})");
    auto& splash = eng::SpawnTemplate(world, "vfx/splash.json");
    auto& effect = *splash.Find<eng::ParticleSystem>();
    auto& trigger = *splash.Find<ParticleTrigger>();
    DropBall(0.0f, "Ground");
    RunFrames(world, 60);
    EXPECT_FALSE(effect.IsPlaying()) << "another tag stays silent";
    EXPECT_FALSE(trigger.played);
    DropBall(0.5f, "RagDoll");
    RunFrames(world, 60);
    EXPECT_TRUE(effect.IsPlaying());
    EXPECT_TRUE(trigger.played);
    // Stopped by hand, so that a second start would show in the last check.
    effect.Stop();
    DropBall(-0.5f, "RagDoll");
    RunFrames(world, 60);
    EXPECT_FALSE(effect.IsPlaying()) << "at most once per object lifetime";
}

TEST_F(DestructiblePropsTest, DestroyGoRemovesItsObjectAfterOneOrTwoLifetimesOfGameTime) {
    struct Case {
        bool particle;
        float timeScale;
        float emissionStopsAt;  // seconds of real time; 0: never
        float goneAt;
    };
    // The lifetime is 1 s of game time. Without a particle the object goes after one; with it,
    // emission stops after one and the object goes after two. At half speed these take 2 s and 4 s
    // of real time.
    const Case cases[] = {{false, 1.0f, 0.0f, 1.0f}, {true, 1.0f, 1.0f, 2.0f}, {true, 0.5f, 2.0f, 4.0f}};
    for (const Case& c : cases) {
        eng::World w;
        w.clock().SetTimeScale(c.timeScale);
        content.Write("vfx/puff.json",
                      std::string(R"({"name": "Puff", "components": [{"type": "DestroyGO", "Particle": )") +
                          (c.particle ? "true" : "false") + R"(}],
            "children": [{"name": "Smoke", "components": [{"type": "ParticleSystem"}]}]})");
        // These references turn false once their object is destroyed, which is how the loop and
        // the final check notice the removal.
        eng::Ref<eng::SceneObject> puff(eng::SpawnTemplate(w, "vfx/puff.json"));
        eng::Ref<eng::ParticleSystem> smoke(puff->FindInTree<eng::ParticleSystem>());
        // The effect is found on the child whether or not `Particle` is set.
        ASSERT_EQ(puff->Find<DestroyGO>()->_particle.get(), smoke.get());
        const int goneFrame = static_cast<int>(c.goneAt * 60.0f + 0.5f);
        // Nothing is checked on the due frame itself, and the loop runs one frame past it, so a
        // removal one frame late still passes.
        for (int frame = 1; frame <= goneFrame + 1; ++frame) {
            RunFrames(w, 1);
            const bool emittingExpected = c.emissionStopsAt == 0.0f || frame < c.emissionStopsAt * 60.0f;
            if (frame < goneFrame) {
                ASSERT_TRUE(puff) << "gone too early at frame " << frame;
                EXPECT_EQ(smoke->emitter.enabled, emittingExpected) << "frame " << frame;
            }
        }
        EXPECT_FALSE(puff) << "particle " << c.particle << " scale " << c.timeScale;
    }
}

TEST_F(DestructiblePropsTest, AuthoringOperationsPrepareAndStripAProp) {
    content.Write("props/vase.json", R"({"name": "Vase", "components": [{"type": "DestroyableByCollision"},
            {"type": "ComponentDestroyerScript", "myObject": "."}],
        "children": [
            {"name": "Shard1", "components": [{"type": "BoxCollider"}]},
            {"name": "Shard2", "components": [{"type": "SphereCollider"}, {"type": "RigidBody", "mass": 3}]},
            {"name": "Handle", "children": [{"name": "Shard3", "components": [{"type": "CapsuleCollider"}]}]}]})");
    auto& vase = eng::SpawnTemplate(world, "props/vase.json");
    auto& prop = *vase.Find<DestroyableByCollision>();
    prop.AddRigidBodyToAllChildren();
    // Run a second time on purpose: the counts of one below show that repeating it adds no
    // duplicates.
    prop.AddRigidBodyToAllChildren();
    for (const char* shard : {"Shard1", "Shard2", "Shard3"}) {
        eng::SceneObject& piece = *world.FindObject(shard);
        EXPECT_EQ(piece.FindAll<DestroyablePart>().size(), 1u) << shard;
        // Must stop the test on failure, since the next line dereferences the body.
        ASSERT_EQ(piece.FindAll<eng::RigidBody>().size(), 1u) << shard;
        EXPECT_TRUE(piece.Find<eng::RigidBody>()->kinematic) << shard;
    }
    EXPECT_EQ(world.FindObject("Shard2")->Find<eng::RigidBody>()->mass, 3.0f) << "an existing body is kept";
    EXPECT_EQ(world.FindObject("Handle")->Find<eng::RigidBody>(), nullptr) << "no collider, no body";
    prop.SetRigidBodyToDynamic();
    EXPECT_FALSE(world.FindObject("Shard3")->Find<eng::RigidBody>()->kinematic);
    prop.SetRigidBodyToKinematic();
    EXPECT_TRUE(world.FindObject("Shard3")->Find<eng::RigidBody>()->kinematic);

    auto& stripper = *vase.Find<ComponentDestroyerScript>();
    stripper.DestroyColliders();
    // The list still counts the three colliders it found after they are destroyed, so only the
    // search of the tree below proves them gone. No frame runs in between: the removal shows at
    // once.
    EXPECT_EQ(stripper.childColliders.size(), 3u);
    EXPECT_TRUE(vase.FindAllInTree<eng::Collider>().empty());
}

}  // namespace
