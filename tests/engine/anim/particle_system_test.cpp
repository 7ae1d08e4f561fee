// The CPU particle system: emission on and off, play and stop, and a deterministic simulation.
#include "engine/anim/particle_system.h"

#include <gtest/gtest.h>

#include "engine/scene/world.h"

namespace {

// Steps a headless world in fixed frames and reads particle counts and states between the steps.
// MakeSystem hands each test a stopped system with known numbers; the test then adjusts fields,
// calls Play and lets RunFrames move time on. Thirty frames make half a second, so the expected
// counts follow from rate, burst and lifetime. Several waits run one frame past a boundary, which
// keeps rounding in the summed time from deciding the result.
void RunFrames(eng::World& world, int frames) {
    for (int i = 0; i < frames; ++i) world.Frame(eng::World::kHeadlessFrameTime);
}

// A stopped system: it played when created, with its defaults, then was stopped and cleared.
eng::ParticleSystem& MakeSystem(eng::World& world) {
    auto& object = world.CreateObject("Effect");
    auto& system = object.AddComponent<eng::ParticleSystem>();
    EXPECT_TRUE(system.IsPlaying()) << "plays when created";
    system.Stop(true);
    system.lifetime = 0.5f;
    system.emitter.perSecond = 12.0f;
    system.emitter.burst = 3;
    system.duration = 1.0f;
    return system;
}

TEST(ParticleSystemTest, EmissionSwitchesOnAndOffWhilePlayingAndStopLetsParticlesDie) {
    eng::World world;
    auto& system = MakeSystem(world);
    EXPECT_FALSE(system.IsPlaying());
    system.Play();
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_EQ(system.particleCount(), 3) << "the burst of the first cycle";
    RunFrames(world, 30);  // 0.5 s: the burst has died, 6 emitted by the rate live
    EXPECT_EQ(system.particleCount(), 6);

    system.emitter.enabled = false;
    // 31 frames outlast the 0.5 s lifetime (30 frames), so even a particle emitted just before the
    // switch is gone.
    RunFrames(world, 31);
    EXPECT_EQ(system.particleCount(), 0) << "no new particles; the old ones lived their lifetime";
    EXPECT_TRUE(system.IsPlaying()) << "a looping system plays on with its emission off";
    system.emitter.enabled = true;
    // 15 frames are 0.25 s, about three particles at 12 per second, and too short for any of them
    // to die.
    RunFrames(world, 15);
    EXPECT_GT(system.particleCount(), 0);

    system.Stop();
    EXPECT_FALSE(system.IsPlaying());
    // Stop without an argument leaves live particles in place, so the count may only fall from
    // here.
    const int alive = system.particleCount();
    RunFrames(world, 1);
    EXPECT_LE(system.particleCount(), alive) << "stopped: nothing new";
    EXPECT_TRUE(system.IsAlive());
    RunFrames(world, 30);
    EXPECT_FALSE(system.IsAlive());

    // Play emits the burst of three at once, which gives Stop(true) something to clear without
    // running a frame.
    system.Play();
    system.Stop(true);
    EXPECT_EQ(system.particleCount(), 0);
}

TEST(ParticleSystemTest, ASystemThatDoesNotLoopStopsAfterItsDurationAndItsLastParticle) {
    eng::World world;
    auto& system = MakeSystem(world);
    system.looping = false;
    system.Play();
    RunFrames(world, 61);  // past the 1 s cycle
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_TRUE(system.IsPlaying()) << "its particles are still out";
    RunFrames(world, 31);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_EQ(system.particleCount(), 0);
}

TEST(ParticleSystemTest, ParticlesFallFadeAndGrowTheSameWayEveryRun) {
    auto run = [](int seed) {
        eng::World world;
        auto& system = MakeSystem(world);
        system.randomSeed = seed;
        // The seed was written after creation, so creation has to be repeated for it to count.
        system.OnCreate();  // reseeds
        // One second is half of this lifetime, so every fade is read at its midpoint: red 1 to 0
        // gives 0.5, size scale 1 to 3 gives 2.
        system.lifetime = 2.0f;
        system.speed = 1.0f;
        system.shapeRadius = 0.5f;
        system.gravityModifier = 1.0f;
        system.color = {1, 0, 0, 1};
        system.endColor = {0, 0, 1, 0};
        system.endSizeScale = 3.0f;
        system.Play();
        RunFrames(world, 60);
        return system.particles();
    };
    const auto first = run(7);
    ASSERT_FALSE(first.empty());
    const auto& oldest = first.front();  // from the burst, one second old
    EXPECT_NEAR(oldest.age, 1.0f, 1e-4f);
    EXPECT_NEAR(oldest.color.x, 0.5f, 1e-3f);
    EXPECT_NEAR(oldest.color.w, 0.5f, 1e-3f);
    EXPECT_NEAR(oldest.size, 2.0f, 1e-3f);
    // Even a particle launched straight up ends near 1 - 9.81 = -8.81, so the bound holds for any
    // start direction.
    EXPECT_LT(oldest.velocity.y, -8.0f) << "one second of gravity on a 1 m/s start";

    const auto again = run(7);
    ASSERT_EQ(first.size(), again.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Exact equality is intended: the same seed and the same fixed steps must repeat every
        // bit.
        EXPECT_EQ(first[i].position, again[i].position);
        EXPECT_EQ(first[i].velocity, again[i].velocity);
    }
    EXPECT_NE(run(8).front().position, oldest.position) << "another seed, other particles";
}

}  // namespace
