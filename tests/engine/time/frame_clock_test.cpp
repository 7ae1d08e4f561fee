// The frame clock: fixed steps follow game time across frames of any length, the time scale
// slows game time but not real time, and a long frame drops what its steps cannot catch up.
#include "engine/time/frame_clock.h"

#include <gtest/gtest.h>

namespace {

// Runs one frame of `realDelta` seconds and returns how many fixed steps it took.
int Frame(eng::FrameClock& clock, float realDelta) {
    clock.BeginFrame(realDelta);
    int steps = 0;
    while (clock.TakeFixedStep()) {
        EXPECT_TRUE(clock.inFixedStep());
        EXPECT_EQ(clock.gameDelta(), clock.fixedStep());  // inside a step, the delta is the step
        ++steps;
    }
    EXPECT_FALSE(clock.inFixedStep());
    return steps;
}

TEST(FrameClockTest, SixtyFramesOfASecondTakeFiftyFixedStepsAtTheDefaultStep) {
    eng::FrameClock clock;
    int steps = 0;
    for (int i = 0; i < 60; ++i) steps += Frame(clock, 1.0f / 60.0f);
    EXPECT_EQ(steps, 50);
    EXPECT_EQ(clock.frameNumber(), 60);
    EXPECT_NEAR(clock.gameTime(), 1.0, 1e-6);
    EXPECT_NEAR(clock.fixedStepTime(), 1.0, 1e-6);
    EXPECT_FLOAT_EQ(clock.gameDelta(), 1.0f / 60.0f);
}

TEST(FrameClockTest, TheTimeScaleSlowsGameTimeAndItsStepsButNotRealTime) {
    eng::FrameClock clock;
    clock.SetTimeScale(0.5f);
    int steps = 0;
    for (int i = 0; i < 60; ++i) steps += Frame(clock, 1.0f / 60.0f);
    EXPECT_EQ(steps, 25);
    EXPECT_NEAR(clock.gameTime(), 0.5, 1e-6);
    EXPECT_NEAR(clock.realTime(), 1.0, 1e-6);
    clock.SetTimeScale(-1.0f);  // a negative scale stops time rather than reversing it
    EXPECT_EQ(clock.timeScale(), 0.0f);
    EXPECT_EQ(Frame(clock, 1.0f), 0);
    EXPECT_NEAR(clock.gameTime(), 0.5, 1e-6);
}

TEST(FrameClockTest, ALongFrameTakesAtMostItsShareOfStepsAndDropsTheRest) {
    eng::FrameClock clock;
    EXPECT_EQ(Frame(clock, 1.0f), eng::FrameClock::kMaxFixedStepsPerFrame);
    // The dropped time does not come due later: the next short frame takes no step.
    EXPECT_EQ(Frame(clock, 0.01f), 0);
    EXPECT_EQ(Frame(clock, 0.01f), 1);
    clock.SetFixedStep(0.0f);  // a step of zero would never end a frame
    EXPECT_GT(clock.fixedStep(), 0.0f);
}

}  // namespace
