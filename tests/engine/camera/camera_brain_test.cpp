// The camera brain: which virtual camera is live, how it blends (styles, custom pairs, cuts,
// interruptions, which clock) and the shakes it adds.
#include "engine/camera/camera_brain.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/camera/impulse_source.h"
#include "engine/camera/virtual_camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "support/frames.h"

namespace {

// Drives a real world holding one rendering camera with a brain, and reads the result from the
// rendering camera's transform and field of view. Tests add virtual cameras through Cam, change
// priority, enabled state or pose, then run frames; the brain reacts during a frame, not at the
// moment of the change. The frame that notices a switch shows the start of the blend, so n further
// frames give n/60 s of progress. A wait of 31 frames is therefore half of the default one-second
// blend.
class CameraBrainTest : public ::testing::Test {
protected:
    CameraBrainTest() {
        eng::SceneObject& object = world.CreateObject("Main Camera");
        object.SetTag("MainCamera");
        camera = &object.AddComponent<eng::Camera>();
        brain = &object.AddComponent<eng::CameraBrain>();
        // Linear over one second makes progress equal to frames divided by 60, so expected
        // positions can be worked out by hand.
        brain->defaultBlend = {eng::BlendStyle::Linear, 1.0f};
    }
    eng::VirtualCamera& Cam(const std::string& name, int priority, glm::vec3 position = glm::vec3(0.0f),
                            float fov = 60.0f) {
        eng::SceneObject& object = world.CreateObject(name);
        object.transform().SetPosition(position);
        auto& vcam = object.AddComponent<eng::VirtualCamera>();
        vcam.priority = priority;
        vcam.verticalFov = fov;
        return vcam;
    }
    void Frames(int n) { testing_support::RunFrames(world, n); }
    // Gives "none" when no virtual camera is live, so tests can compare names without checking the
    // handle first.
    std::string Live() const {
        auto live = brain->ActiveVirtualCamera();
        return live ? live.get()->object().name() : "none";
    }
    float ShownX() const { return camera->transform().position().x; }

    // The world owns both components; the two pointers below only borrow them and stay valid while
    // the main camera object lives.
    eng::World world;
    eng::Camera* camera = nullptr;
    eng::CameraBrain* brain = nullptr;
};

TEST_F(CameraBrainTest, TheFirstLiveCameraIsShownAtOnceWithItsPoseAndFieldOfView) {
    eng::VirtualCamera& a = Cam("A", 10, {1, 2, 3}, 45.0f);
    a.transform().SetEulerDegrees({30, 0, 0});
    Frames(1);
    EXPECT_EQ(Live(), "A");
    // The default blend lasts one second, yet nothing was shown before A, so there is no pose to
    // blend from.
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(glm::length(camera->transform().position() - glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(camera->transform().forward(), a.transform().forward()), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(camera->verticalFov, 45.0f);
}

// Each step changes the cameras, then one frame runs; the brain must then show `live`.
TEST_F(CameraBrainTest, TheLiveCameraIsTheEnabledOneOfHighestPriorityAndTheLatestAmongEquals) {
    eng::VirtualCamera& a = Cam("A", 5);
    eng::VirtualCamera& b = Cam("B", 5);  // enabled after A: wins the tie
    eng::VirtualCamera& c = Cam("C", 1);
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* live;
    };
    // The steps build on each other, so their order matters. C, for example, is re-enabled at
    // priority 6 to tie with A, which an earlier step raised to 6, and wins as the later one. The
    // last step destroys A's object, so no step after it may use a.
    const std::vector<Step> steps = {
        {"tie: the later enabled", [] {}, "B"},
        {"higher priority", [&] { c.SetPriority(9); }, "C"},
        {"disabled is skipped", [&] { c.SetEnabled(false); }, "B"},
        {"tie: the later prioritised", [&] { a.SetPriority(5); }, "A"},
        {"same value set again still counts", [&] { b.SetPriority(5); }, "B"},
        {"a field written directly counts too", [&] { a.priority = 6; }, "A"},
        {"re-enabled is the latest",
         [&] {
             c.priority = 6;
             c.SetEnabled(true);
         },
         "C"},
        {"inactive object is skipped", [&] { c.object().Switch(false); }, "A"},
        {"destroyed is skipped", [&] { world.DestroyAtOnce(a.object()); }, "B"},
    };
    for (const Step& step : steps) {
        step.change();
        Frames(1);
        EXPECT_EQ(Live(), step.live) << step.what;
    }
}

// The values are fractions of the way from A to B, not positions; the test scales them by 10 units
// and by 40 degrees.
struct StyleCase {
    eng::BlendStyle style;
    float atQuarter;  // progress after a quarter of the blend
    float atHalf;
};

class BlendStyleTest : public CameraBrainTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(BlendStyleTest, ProgressFollowsTheStyleCurveAndEndsOnTheNewCamera) {
    const StyleCase& c = GetParam();
    brain->defaultBlend = {c.style, 1.0f};
    Cam("A", 1, {0, 0, 0}, 40.0f);
    eng::VirtualCamera& b = Cam("B", 0, {10, 0, 0}, 80.0f);
    Frames(1);
    b.SetPriority(2);
    Frames(1);  // the switch frame shows the start pose
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_NEAR(ShownX(), 0.0f, 1e-4f);
    // 15 of 60 frames is a quarter of the blend. With EaseOut, x is 10 * 0.4375 = 4.375 and the
    // field of view 40 + 40 * 0.4375 = 57.5.
    Frames(15);
    EXPECT_NEAR(ShownX(), 10.0f * c.atQuarter, 1e-2f);
    EXPECT_NEAR(camera->verticalFov, 40.0f + 40.0f * c.atQuarter, 1e-2f);
    Frames(15);
    EXPECT_NEAR(ShownX(), 10.0f * c.atHalf, 1e-2f);
    // These make 61 frames since the switch frame, one past the end, so the pose must be exactly
    // B's and is compared without a loose tolerance.
    Frames(31);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_FLOAT_EQ(ShownX(), 10.0f);
    EXPECT_FLOAT_EQ(camera->verticalFov, 80.0f);
}

// With t as the elapsed fraction, the numbers come from t, t^2, 1 - (1 - t)^2 and 3t^2 - 2t^3. At
// t = 0.25 the last is 0.1875 - 0.03125 = 0.15625. A quarter and a half are both needed: Linear
// and EaseInOut agree at the half.
INSTANTIATE_TEST_SUITE_P(Styles, BlendStyleTest,
                         ::testing::Values(StyleCase{eng::BlendStyle::Linear, 0.25f, 0.5f},
                                           StyleCase{eng::BlendStyle::EaseIn, 0.0625f, 0.25f},
                                           StyleCase{eng::BlendStyle::EaseOut, 0.4375f, 0.75f},
                                           StyleCase{eng::BlendStyle::EaseInOut, 0.15625f, 0.5f}),
                         [](const auto& info) { return eng::EnumName(info.param.style); });

TEST_F(CameraBrainTest, ACutOrAZeroDurationSwitchesInTheSameFrame) {
    Cam("A", 1, {0, 0, 0});
    eng::VirtualCamera& b = Cam("B", 0, {10, 0, 0});
    eng::VirtualCamera& c = Cam("C", 0, {20, 0, 0});
    Frames(1);
    // The time of one second must be ignored for a Cut; further down, a zero time must do the same
    // for an easing style.
    brain->defaultBlend = {eng::BlendStyle::Cut, 1.0f};
    b.SetPriority(2);
    Frames(1);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_FLOAT_EQ(ShownX(), 10.0f);
    brain->defaultBlend = {eng::BlendStyle::EaseInOut, 0.0f};
    c.SetPriority(3);
    Frames(1);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_FLOAT_EQ(ShownX(), 20.0f);
}

TEST_F(CameraBrainTest, ACustomBlendForTheExactPairWinsOverTheDefaultOneWayOnly) {
    eng::CustomBlendList blends;
    blends.blends = {{"A", "B", eng::BlendStyle::Linear, 0.5f}, {"B", "C", eng::BlendStyle::Cut, 0.0f}};
    brain->customBlends = eng::Ref<eng::CustomBlendList>(blends);
    // Style and time differ from both list entries, so the blend that starts shows which
    // definition was picked.
    brain->defaultBlend = {eng::BlendStyle::EaseIn, 2.0f};
    eng::VirtualCamera& a = Cam("A", 1);
    eng::VirtualCamera& b = Cam("B", 0, {10, 0, 0});
    Frames(1);

    b.SetPriority(2);
    Frames(1);
    ASSERT_TRUE(brain->IsBlending());
    const eng::CameraBlend* blend = brain->ActiveBlend();
    EXPECT_EQ(blend->fromName, "A");
    EXPECT_EQ(blend->toName, "B");
    EXPECT_EQ(blend->from.get(), &a);
    EXPECT_EQ(blend->to.get(), &b);
    EXPECT_EQ(blend->definition.style, eng::BlendStyle::Linear);
    EXPECT_FLOAT_EQ(blend->definition.time, 0.5f);
    // The pair's 0.5 s is 30 frames; had the default of 2 s been used, the blend would still be
    // running.
    Frames(31);
    EXPECT_FALSE(brain->IsBlending());

    a.SetPriority(3);  // B -> A has no entry: the default
    Frames(1);
    ASSERT_TRUE(brain->IsBlending());
    EXPECT_EQ(brain->ActiveBlend()->definition.style, eng::BlendStyle::EaseIn);
    EXPECT_FLOAT_EQ(brain->ActiveBlend()->definition.time, 2.0f);

    // No camera named C exists in this test: the lookup works on names alone.
    EXPECT_EQ(brain->BlendFor("B", "C").style, eng::BlendStyle::Cut);
}

TEST_F(CameraBrainTest, ASwitchMidBlendStartsFromThePoseOnScreen) {
    Cam("A", 1, {0, 0, 0});
    eng::VirtualCamera& b = Cam("B", 0, {10, 0, 0});
    eng::VirtualCamera& c = Cam("C", 0, {10, 10, 0});
    Frames(1);
    b.SetPriority(2);
    Frames(31);  // half way: x = 5
    ASSERT_NEAR(ShownX(), 5.0f, 1e-2f);
    c.SetPriority(3);
    Frames(1);
    EXPECT_EQ(brain->ActiveBlend()->fromName, "B");
    EXPECT_NEAR(ShownX(), 5.0f, 1e-2f);  // no jump to B's or A's pose
    // Half way from the interrupted pose (5, 0) to C at (10, 10) is (7.5, 5). Starting from A
    // would give x = 5 and from B x = 10, so x alone tells the three apart.
    Frames(30);
    EXPECT_NEAR(ShownX(), 7.5f, 1e-2f);
    EXPECT_NEAR(camera->transform().position().y, 5.0f, 1e-2f);
}

TEST_F(CameraBrainTest, TheBlendFollowsAMovingPreviousCameraAndSurvivesItsDestruction) {
    eng::VirtualCamera& a = Cam("A", 1, {0, 0, 0});
    eng::VirtualCamera& b = Cam("B", 0, {10, 0, 0});
    Frames(1);
    b.SetPriority(2);
    Frames(1);
    // Half way between -10 and 10 is 0; a start pose frozen at the switch would give 5 instead.
    a.transform().SetPosition({-10, 0, 0});
    Frames(30);  // half way from the moved A
    EXPECT_NEAR(ShownX(), 0.0f, 1e-2f);
    // The blend has to go on from A's last pose once its handle is empty, and still end on B.
    world.DestroyAtOnce(a.object());
    Frames(1);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_FALSE(brain->ActiveBlend()->from);
    Frames(30);
    EXPECT_FLOAT_EQ(ShownX(), 10.0f);
}

TEST_F(CameraBrainTest, BlendsRunOnRealTimeUnlessToldToUseGameTime) {
    Cam("A", 1, {0, 0, 0});
    eng::VirtualCamera& b = Cam("B", 0, {10, 0, 0});
    eng::VirtualCamera& c = Cam("C", 0, {20, 0, 0});
    Frames(1);
    // At scale 0 game time stands still, so any progress below must come from real time.
    world.clock().SetTimeScale(0.0f);
    b.SetPriority(2);
    Frames(31);
    EXPECT_NEAR(ShownX(), 5.0f, 1e-2f);

    // Completes the first blend, so the second one starts from rest at B, x = 10.
    Frames(30);
    brain->ignoreTimeScale = false;
    c.SetPriority(3);
    Frames(31);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_FLOAT_EQ(ShownX(), 10.0f);  // frozen at its start
}

TEST_F(CameraBrainTest, WithNoLiveCameraTheLastPoseStaysAndTheNextCameraBlendsFromIt) {
    eng::VirtualCamera& a = Cam("A", 1, {4, 0, 0});
    Frames(1);
    a.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(Live(), "none");
    EXPECT_FLOAT_EQ(ShownX(), 4.0f);
    // Priority 0 is enough, since A is disabled. Unlike the very first camera, B blends, because a
    // pose is already on screen: half way from 4 to 14 is 9.
    Cam("B", 0, {14, 0, 0});
    Frames(31);
    EXPECT_EQ(brain->ActiveBlend()->fromName, "A");
    EXPECT_NEAR(ShownX(), 9.0f, 1e-2f);
}

TEST_F(CameraBrainTest, FollowAndLookAtTargetsPlaceAndAimTheShownPose) {
    eng::Transform& target = world.CreateObject("Target").transform();
    target.SetPosition({5, 0, 5});
    eng::VirtualCamera& a = Cam("A", 1, {100, 100, 100});
    a.follow = eng::Ref<eng::Transform>(target);
    a.followOffset = {0, 3, -4};
    a.lookAt = eng::Ref<eng::Transform>(target);
    Frames(1);
    // Target (5, 0, 5) plus offset (0, 3, -4) is (5, 3, 1), and from there the target lies along
    // (0, -3, 4). Aimed at, it falls on the centre of the 1080 x 1920 screen.
    EXPECT_NEAR(glm::length(camera->transform().position() - glm::vec3(5, 3, 1)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(camera->transform().forward(), glm::normalize(glm::vec3(0, -3, 4))), 1.0f, 1e-5f);
    const glm::vec3 onScreen = camera->ProjectToScreen(target.position());
    EXPECT_NEAR(onScreen.x, 540.0f, 1e-2f);
    EXPECT_NEAR(onScreen.y, 960.0f, 1e-2f);
    // Follow and look-at shape only the shown pose; the virtual camera's own transform is left
    // alone.
    EXPECT_NEAR(glm::length(a.transform().position() - glm::vec3(100, 100, 100)), 0.0f, 1e-5f);
}

TEST_F(CameraBrainTest, ImpulsesShakeTheShownPoseAddUpAndDieAway) {
    Cam("A", 1, {0, 0, 0});
    eng::SceneObject& shaker = world.CreateObject("Shaker");
    auto& shortShake = shaker.AddComponent<eng::ImpulseSource>();
    auto& longShake = shaker.AddComponent<eng::ImpulseSource>();
    longShake.duration = 1.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(camera->transform().position().y, 0.0f);

    shortShake.GenerateImpulse();
    longShake.GenerateImpulse(2.0f);
    float largest = 0.0f;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        // A rests at the origin, so the shown position is the shake itself and must equal the sum
        // of both sources.
        const glm::vec3 expected = shortShake.CurrentOffset() + longShake.CurrentOffset();
        EXPECT_NEAR(glm::length(camera->transform().position() - expected), 0.0f, 1e-5f);
        largest = std::max(largest, std::abs(camera->transform().position().y));
        EXPECT_LE(std::abs(shortShake.CurrentOffset().y), shortShake.amplitude);
    }
    // Without this, the comparisons in the loop would also pass if neither source moved at all.
    EXPECT_GT(largest, 0.1f);
    EXPECT_EQ(shortShake.activeImpulseCount(), 1);  // 0.4 s: gone after 24 frames
    Frames(5);
    EXPECT_EQ(shortShake.activeImpulseCount(), 0);
    // 65 frames in total, past the 60 of the long shake; the pose must then return exactly to
    // rest, with no drift left over.
    Frames(40);
    EXPECT_EQ(longShake.activeImpulseCount(), 0);
    EXPECT_FLOAT_EQ(camera->transform().position().y, 0.0f);
}

}  // namespace
