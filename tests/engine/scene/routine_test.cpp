// Per-frame routines and timed invocations: when each kind of wait resumes, on which clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/content/registry.h"
#include "engine/scene/world.h"
#include "support/log_capture.h"

namespace {

// Steps an eng::World frame by frame and checks in which frame, and where within it, routines and
// scheduled calls run. Host writes its frame callbacks and named methods into one log, so the
// order of the strings is the order of the calls. A routine's first step runs inside StartRoutine;
// later steps need world.Frame. The expected numbers rest on 60 frames of kFrame making one
// second.
constexpr float kFrame = eng::World::kHeadlessFrameTime;

class Host : public eng::Component {
public:
    std::vector<std::string> log;
    void OnFrame() override { log.push_back("OnFrame"); }
    void OnAfterFrame() override { log.push_back("OnAfterFrame"); }
    void Ping() { log.push_back("Ping@" + std::to_string(world().clock().frameNumber())); }
    // A named routine: two steps a frame apart.
    std::unique_ptr<eng::Routine> Twice() {
        // The counter lives in the closure, so each call of Twice makes a routine that counts from
        // zero: the first step leaves step at 1 and waits a frame, the second makes it 2 and ends.
        return std::make_unique<eng::FunctionRoutine>([this, step = 0]() mutable {
            log.push_back("Twice@" + std::to_string(world().clock().frameNumber()));
            return ++step < 2 ? eng::Wait::NextFrame() : eng::Wait::Done();
        });
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Registry::Instance()
            .Component<Host>("RoutineTestHost")
            .Method("Ping", &Host::Ping)
            .Routine("Twice", &Host::Twice);
        host = &world.CreateObject("Host").AddComponent<Host>();
    }
    // The frame in which a routine waiting `wait` (started before frame 1) resumes.
    std::int64_t ResumeFrame(eng::Wait wait, int maxFrames = 200) {
        std::int64_t resumed = -1;
        host->StartRoutine([&, step = 0]() mutable {
            if (step++ == 0) return wait;
            resumed = world.clock().frameNumber();
            return eng::Wait::Done();
        });
        for (int i = 0; i < maxFrames && resumed < 0; ++i) world.Frame(kFrame);
        return resumed;
    }
    eng::World world;
    Host* host = nullptr;
};

TEST_F(RoutineTest, TheFirstStepRunsAtOnce) {
    bool ran = false;
    auto handle = host->StartRoutine([&] {
        ran = true;
        return eng::Wait::Done();
    });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(handle) << "a routine that ended in its first step has an empty handle";
}

TEST_F(RoutineTest, NextFrameAndEndOfFrameResumeAtTheirPlacesInTheFrame) {
    world.Frame(kFrame);  // frame 1: the host starts
    host->log.clear();
    host->StartRoutine([this, step = 0]() mutable {
        host->log.push_back("step" + std::to_string(step));
        // The first call compares 0, returns EndOfFrame and leaves step at 1. The second fails
        // that test, but its increment has made step 2, so it returns NextFrame; the third leaves
        // 3 and ends.
        return step++ == 0 ? eng::Wait::EndOfFrame() : step == 2 ? eng::Wait::NextFrame() : eng::Wait::Done();
    });
    world.Frame(kFrame);
    world.Frame(kFrame);
    // step0 is logged before either frame. EndOfFrame resumes after OnAfterFrame of the same
    // frame, while NextFrame resumes between OnFrame and OnAfterFrame of the following one.
    EXPECT_EQ(host->log, (std::vector<std::string>{"step0", "OnFrame", "OnAfterFrame", "step1", "OnFrame",
                                                   "step2", "OnAfterFrame"}));
}

TEST_F(RoutineTest, GameTimeWaitsStretchUnderSlowMotionAndRealTimeWaitsDoNot) {
    struct Case {
        float timeScale;
        eng::Wait wait;
        std::int64_t frame;
    };
    // At scale 0.5 each frame adds half of its 1/60 s to game time, so 0.5 s takes 60 frames
    // instead of 30. At scale 0 game time stands still, yet 0.1 s of real time passes in 6 frames.
    const Case cases[] = {
        {1.0f, eng::Wait::Seconds(0.5), 30},     {0.5f, eng::Wait::Seconds(0.5), 60},
        {0.5f, eng::Wait::RealSeconds(0.5), 30}, {0.0f, eng::Wait::RealSeconds(0.1), 6},
        {1.0f, eng::Wait::NextFrame(), 1},       {1.0f, eng::Wait::EndOfFrame(), 1},
    };
    for (const Case& c : cases) {
        // A new world for each case starts the frame count from zero, so frameNumber equals the
        // frames waited, and no time scale carries over.
        eng::World local;
        auto& h = local.CreateObject("H").AddComponent<Host>();
        local.clock().SetTimeScale(c.timeScale);
        std::int64_t resumed = -1;
        h.StartRoutine([&, step = 0]() mutable {
            if (step++ == 0) return c.wait;
            resumed = local.clock().frameNumber();
            return eng::Wait::Done();
        });
        for (int i = 0; i < 100 && resumed < 0; ++i) local.Frame(kFrame);
        EXPECT_EQ(resumed, c.frame) << "scale " << c.timeScale << ", wait kind "
                                    << static_cast<int>(c.wait.kind);
    }
}

TEST_F(RoutineTest, StoppedRoutinesAndRoutinesOfInactiveObjectsDoNotResume) {
    int steps = 0;
    auto loop = [&] {
        ++steps;
        return eng::Wait::NextFrame();
    };
    auto handle = host->StartRoutine(loop);
    world.Frame(kFrame);
    host->StopRoutine(handle);
    EXPECT_FALSE(handle);
    world.Frame(kFrame);
    EXPECT_EQ(steps, 2);

    host->StartRoutine(loop);
    host->object().Switch(false);
    host->object().Switch(true);
    world.Frame(kFrame);
    EXPECT_EQ(steps, 3) << "deactivation stops the object's routines";

    // A routine may stop itself from inside its own step.
    eng::RoutineHandle self;
    // The first step runs before StartRoutine returns, so self is still empty and that stop has no
    // effect: steps goes from 3 to 4. The next frame makes it 5 and really stops the routine; the
    // second frame shows that nothing follows.
    self = host->StartRoutine([&] {
        ++steps;
        host->StopRoutine(self);
        return eng::Wait::NextFrame();
    });
    world.Frame(kFrame);
    world.Frame(kFrame);
    EXPECT_EQ(steps, 5);
}

TEST_F(RoutineTest, ScheduleCallRunsTheNamedMethodAfterGameTime) {
    host->ScheduleCall("Ping", 0.1f);
    EXPECT_TRUE(host->IsCallScheduled("Ping"));
    for (int i = 0; i < 10; ++i) world.Frame(kFrame);
    EXPECT_EQ(std::count(host->log.begin(), host->log.end(), "Ping@6"), 1)
        << "0.1 s of game time is 6 frames";
    EXPECT_FALSE(host->IsCallScheduled("Ping"));

    host->ScheduleCall("Ping", 0.05f);
    host->CancelScheduledCall("Ping");
    host->log.clear();
    for (int i = 0; i < 10; ++i) world.Frame(kFrame);
    EXPECT_EQ(std::count(host->log.begin(), host->log.end(), "OnFrame"), 10);
    // Two callbacks in each of 10 frames make 20 entries, so a Ping, due after 3 frames, would
    // show as a 21st.
    EXPECT_EQ(host->log.size(), 20u) << "the cancelled invocation never fired";
}

TEST_F(RoutineTest, FixedStepsFollowTheScaledClock) {
    struct Case {
        float timeScale;
        float fixedStep;
        int frames;
        int expectedSteps;
    };
    // 60 frames are one real second, so the expected count is timeScale / fixedStep: 0.5 / 0.01 =
    // 50 and 0.5 / 0.02 = 25.
    const Case cases[] = {
        {1.0f, 0.02f, 60, 50}, {0.5f, 0.01f, 60, 50}, {0.5f, 0.02f, 60, 25}, {0.0f, 0.02f, 60, 0}};
    for (const Case& c : cases) {
        eng::World local;
        int steps = 0;
        local.AddFixedStepHook([&](float) { ++steps; });
        local.clock().SetTimeScale(c.timeScale);
        local.clock().SetFixedStep(c.fixedStep);
        for (int i = 0; i < c.frames; ++i) local.Frame(kFrame);
        EXPECT_NEAR(steps, c.expectedSteps, 1) << "scale " << c.timeScale << " step " << c.fixedStep;
    }
}

TEST_F(RoutineTest, ARoutineStartedByItsNameRunsItsFirstStepAtOnceAndAnUnknownNameStartsNothing) {
    world.Frame(kFrame);
    host->log.clear();
    const eng::RoutineHandle handle = host->StartRoutine("Twice");
    EXPECT_TRUE(handle);
    EXPECT_EQ(host->log, std::vector<std::string>{"Twice@1"});
    world.Frame(kFrame);
    EXPECT_FALSE(handle) << "ended after its second step";
    EXPECT_EQ(std::count(host->log.begin(), host->log.end(), "Twice@2"), 1);

    // Capturing starts after the successful start above, so the single expected line can only come
    // from the unknown name.
    testing_support::LogCapture log;
    EXPECT_FALSE(host->StartRoutine("Thrice"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text,
              "StartRoutine: RoutineTestHost has no registered routine 'Thrice'; nothing was started.");
}

}  // namespace
