// Slow motion: the three clocks move together, and the ease runs on real time.
#include "game/core/time_manager.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_manager.h"
#include "game/register_game.h"
#include "support/frames.h"

namespace {

class TimeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypes();
        // Adding the component is enough to make it the shared instance. The pointer belongs to
        // the world and is valid as long as the object.
        manager = &world.CreateObject("TimeManager").AddComponent<TimeManager>();
    }
    void Frames(int n) { testing_support::RunFrames(world, n); }
    eng::World world;
    TimeManager* manager = nullptr;
};

TEST_F(TimeManagerTest, ASetScaleMovesEngineTweenAndFixedClocks) {
    manager->SetSlowMO(0.5f);
    EXPECT_FLOAT_EQ(world.clock().timeScale(), 0.5f);
    EXPECT_FLOAT_EQ(eng::Tweens(world).timeScale, 0.5f);
    // The fixed step shrinks with the scale: 0.02 * 0.5 = 0.01.
    EXPECT_FLOAT_EQ(world.clock().fixedStep(), 0.01f);
    manager->ResetSlowMo();
    EXPECT_FLOAT_EQ(world.clock().timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(world.clock().fixedStep(), 0.02f);
}

TEST_F(TimeManagerTest, TheEaseFollowsRealTimeAndEndsExactlyOnTarget) {
    std::vector<std::string> lines;
    eng::ScopedLogSink sink([&](eng::LogLevel, const std::string& text) { lines.push_back(text); });
    manager->SetSlowMO(0.2f, 1.0f);
    Frames(29);  // the first step ran in the call: 30 steps of 1/60 s make half a second
    // Halfway from 1 to 0.2 the scale is 1 - 0.8 * 0.5 = 0.6. An ease running on scaled time would
    // lag behind this.
    EXPECT_NEAR(world.clock().timeScale(), 0.6f, 0.02f) << "not slowed by the scale it changes";
    Frames(40);
    // Compared exactly: 70 steps are more than the 60 needed, and the last one must land on the
    // target without rounding error.
    EXPECT_EQ(world.clock().timeScale(), 0.2f);
    EXPECT_FLOAT_EQ(world.clock().fixedStep(), 0.004f);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "SetSlowMo: 0.2 DONE");
}

TEST_F(TimeManagerTest, ASecondEaseReplacesTheFirstFromWhereItWas) {
    manager->SetSlowMO(0.0f, 1.0f);
    Frames(30);
    const float reached = world.clock().timeScale();
    manager->SetSlowMO(1.0f, 2.0f);
    EXPECT_GT(world.clock().timeScale(), reached) << "starts from the reached scale";
    EXPECT_LT(world.clock().timeScale(), reached + 0.02f);
    // Half of the second ease's two seconds. If the first were still running, it would pull the
    // scale towards 0.
    Frames(60);
    EXPECT_NEAR(world.clock().timeScale(), reached + (1.0f - reached) * 0.5f, 0.03f)
        << "only the second ease runs";
}

TEST_F(TimeManagerTest, OnlyTheFirstManagerStays) {
    auto& second = world.CreateObject("Second").AddComponent<TimeManager>();
    // Taken before the frame, because the reference called second dangles once its object is
    // destroyed, while a Ref then tests false.
    eng::Ref<eng::SceneObject> secondObject(second.object());
    EXPECT_EQ(TimeManager::instance.get(), manager);
    Frames(1);
    EXPECT_FALSE(secondObject);
}

}  // namespace
