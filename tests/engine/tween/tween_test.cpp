// Tweens and delayed calls as the game relies on them: completion, kill, is-playing, the two
// clocks, start values taken when a tween starts, and tweens of destroyed objects.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/scene/world.h"
#include "engine/tween/tween_manager.h"
#include "support/frames.h"
#include "support/log_capture.h"

namespace {

// Starts tweens and delayed calls on a world, steps it a counted number of frames and reads back
// transforms, handles and callback counts. A TweenHandle may be tested after its tween ends, since
// it turns false once the tween is released. Durations are set against 60 frames to the second, so
// 15 frames cover a quarter of a second. world must stay declared before tweens and box, which are
// initialised from it.
class TweenTest : public ::testing::Test {
protected:
    void Frames(int n) { testing_support::RunFrames(world, n); }
    eng::World world;
    eng::TweenManager& tweens = eng::Tweens(world);
    eng::Transform& box = world.CreateObject("Box").transform();
};

TEST(EaseTest, EveryCurveRunsFromZeroToOneAndOutQuadIsTheDefault) {
    for (const auto& [ease, name] : eng::EnumNames<eng::Ease>::members) {
        EXPECT_NEAR(eng::EaseValue(ease, 0.0f), 0.0f, 1e-5f) << name;
        EXPECT_NEAR(eng::EaseValue(ease, 1.0f), 1.0f, 1e-5f) << name;
    }
    // OutQuad is 1 - (1 - t)², so 0.5 gives 0.75. InOutQuad is 2t² in its first half, so 0.25
    // gives 0.125.
    EXPECT_FLOAT_EQ(eng::EaseValue(eng::kDefaultEase, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(eng::EaseValue(eng::Ease::Linear, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(eng::EaseValue(eng::Ease::InOutQuad, 0.25f), 0.125f);
}

TEST_F(TweenTest, AMoveReachesItsEndAndCompletesOnceThenItsHandleEmpties) {
    int completions = 0;
    eng::TweenHandle handle =
        tweens.Move(box, {0, 10, 0}, 0.5f).WithEase(eng::Ease::Linear).OnDone([&] { ++completions; });
    Frames(15);  // a quarter second of the half
    EXPECT_NEAR(box.position().y, 5.0f, 1e-3f);
    EXPECT_TRUE(eng::IsTweenPlaying(handle));
    Frames(20);
    EXPECT_FLOAT_EQ(box.position().y, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(handle) << "a finished tween is released";
    EXPECT_FALSE(eng::IsTweenPlaying(handle));
    eng::KillTween(handle);  // safe on an empty handle
}

TEST_F(TweenTest, KillStopsWhereItIsAndKillWithCompleteJumpsToTheEnd) {
    int completions = 0;
    eng::TweenHandle stopped = tweens.MoveY(box, 10.0f, 1.0f).OnDone([&] { ++completions; });
    Frames(10);
    const float y = box.position().y;
    stopped->Kill();
    EXPECT_FALSE(stopped->IsPlaying()) << "not playing once killed, even before release";
    Frames(10);
    EXPECT_FLOAT_EQ(box.position().y, y);
    EXPECT_EQ(completions, 0);

    eng::TweenHandle finished = tweens.Scale(box, 3.0f, 1.0f).OnDone([&] { ++completions; });
    // No frame runs between this call and the checks, so both the jump to the end value and the
    // callback happen inside Kill.
    finished->Kill(true);
    EXPECT_EQ(box.localScale(), glm::vec3(3.0f));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, GameTimeTweensFollowBothTimeScalesAndRealTimeOnesIgnoreThem) {
    eng::Transform& realTimeBox = world.CreateObject("Real").transform();
    tweens.MoveY(box, 1.0f, 1.0f).WithEase(eng::Ease::Linear);
    tweens.MoveY(realTimeBox, 1.0f, 1.0f).WithEase(eng::Ease::Linear).UseRealTime(true);
    bool delayedCallFired = false;
    tweens.CallAfter(0.5f, [&] { delayedCallFired = true; });

    // Both scales are set after the tweens were created, so this also checks that running tweens
    // read the current scales.
    world.clock().SetTimeScale(0.5f);
    tweens.timeScale = 0.5f;
    Frames(30);  // half a second of real time
    EXPECT_NEAR(box.position().y, 0.125f, 1e-3f) << "0.5 s x engine 0.5 x tween 0.5";
    EXPECT_NEAR(realTimeBox.position().y, 0.5f, 1e-3f);
    EXPECT_TRUE(delayedCallFired) << "delayed calls count real time";
}

TEST_F(TweenTest, ADelayedTweenTakesItsStartValueWhenItStarts) {
    box.SetPosition({0, 2, 0});
    eng::TweenHandle handle = tweens.MoveY(box, 4.0f, 0.5f).WithDelay(0.5f).WithEase(eng::Ease::Linear);
    Frames(15);
    EXPECT_TRUE(handle->IsPlaying()) << "playing while it waits out its delay";
    box.SetPosition({0, 3, 0});  // moved during the delay: the tween starts from here
    // The first 15 frames use up the rest of the delay and the other 15 cover half of the 0.5 s,
    // halfway from 3 to 4. A start value taken at creation would give 3 instead of 3.5.
    Frames(30);
    EXPECT_NEAR(box.position().y, 3.5f, 2e-2f);
    Frames(20);
    EXPECT_FLOAT_EQ(box.position().y, 4.0f);
}

TEST_F(TweenTest, ASpinTurnsAllTheWayRoundRelativeToTheStart) {
    box.SetEulerDegrees({0, 30, 0});
    // The start and end orientations are the same, so blending straight between them would not
    // move the box; the angle itself has to run from 30 to 390 degrees.
    tweens.RotateBy(box, {0, 360, 0}, 0.5f).WithEase(eng::Ease::Linear);
    Frames(15);
    EXPECT_NEAR(box.eulerDegrees().y, 210.0f, 0.5f) << "half a turn past the start";
    Frames(20);
    EXPECT_NEAR(box.eulerDegrees().y, 30.0f, 0.5f);
}

TEST_F(TweenTest, TweensOfADestroyedObjectStopWithoutCompleting) {
    bool completed = false;
    eng::TweenHandle handle = tweens.Move(box, {5, 0, 0}, 1.0f).OnDone([&] { completed = true; });
    Frames(5);
    world.Destroy(box.object());
    // 75 frames in all outlast the tween's 60, so a tween that was still alive would have
    // completed by now.
    Frames(70);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(handle);
    EXPECT_EQ(tweens.playingCount(), 0);
}

TEST_F(TweenTest, CallbacksMayStartTweensAndAFailingOneEndsOnlyItsTween) {
    testing_support::LogCapture logs;
    int chained = 0;
    // The inner call is added while the manager is running the outer one's callback. Each waits 6
    // frames, so both are over within the 20.
    tweens.CallAfter(0.1f, [&] { tweens.CallAfter(0.1f, [&] { ++chained; }); });
    // This tween would last 60 frames, so a playing count of zero after 20 shows that the
    // exception ended it early, while the chained calls still ran.
    tweens.To<float>([] { return 0.0f; }, [](float) { throw std::runtime_error("setter broke"); }, 1.0f,
                     1.0f);
    Frames(20);
    EXPECT_EQ(chained, 1);
    EXPECT_TRUE(logs.Contains("setter broke"));
    EXPECT_EQ(tweens.playingCount(), 0);
}

TEST_F(TweenTest, KillByTargetReachesOnlyThatTargetsTweens) {
    eng::Transform& other = world.CreateObject("Other").transform();
    tweens.Move(box, {1, 0, 0}, 1.0f);
    tweens.Scale(box, 2.0f, 1.0f);
    eng::TweenHandle kept = tweens.Move(other, {1, 0, 0}, 1.0f);
    EXPECT_EQ(tweens.Kill(box), 2);
    EXPECT_TRUE(kept->IsPlaying());
}

}  // namespace
