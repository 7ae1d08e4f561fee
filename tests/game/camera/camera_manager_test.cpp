// The camera manager on the authored camera rig: which camera it makes live and with which
// blend, the delayed switch, the bound camera, shakes, screen positions, the one-instance rule
// and the debug menu; and the follow component.
#include "game/camera/camera_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/spawn.h"
#include "engine/scene/world.h"
#include "game/camera/follow_go.h"
#include "game/core/messenger.h"
#include "support/frames.h"
#include "support/game_fixture.h"
#include "support/log_capture.h"

namespace {

constexpr float kFrame = eng::World::kHeadlessFrameTime;

// Reads a file from the source tree's content folder. A file that cannot be opened gives an empty
// string and no error here.
std::string RepositoryFile(const std::string& relative) {
    std::ifstream in(std::string(TIDY_SOURCE_DIR) + "/content/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class CameraManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The authored rig and blend list, with blend times of our own.
        for (const char* file : {"scenes/cameras.json", "cameras/blend_list.json"})
            folders.content.Write(file, RepositoryFile(file));
        // These numbers are chosen for the tests and have to be written before the rig is spawned;
        // 0.75 is what the menu test later expects as the default blend time.
        folders.content.Write(
            "_Configuration/GUIConfiguration.json",
            R"({"type": "GUIConfiguration", "defaultBlendTime": 0.75, "toSubtaskBlendTime": 0.4})");
        eng::SpawnTemplate(world, "scenes/cameras.json");
        manager = CameraManager::instance.get();
        // A fatal failure in SetUp keeps the test body from running, so tests can use both
        // pointers without checking them.
        ASSERT_NE(manager, nullptr);
        brain = manager->cameraBrain.get();
        ASSERT_NE(brain, nullptr);
        // One frame lets the brain choose its live camera, which Live() dereferences without a
        // check.
        Frames(1);
    }
    // Priority 0 keeps a new camera from competing with the live one until the manager raises it.
    eng::VirtualCamera& SceneCamera(const std::string& name) {
        auto& camera = world.CreateObject(name).AddComponent<eng::VirtualCamera>();
        camera.priority = 0;
        return camera;
    }
    // The value of the type is the index into vCams, so the order of that list must match the
    // enum. A list that is too short throws instead of reading past its end.
    eng::VirtualCamera& Fixed(CameraType type) { return *manager->vCams.at(static_cast<std::size_t>(type)); }
    // Every test of this fixture also fails on any error logged since its set-up began, even if
    // its own checks pass.
    void TearDown() override {
        for (const auto& line : log.lines) {
            EXPECT_NE(line.level, eng::LogLevel::Error) << line.text;
        }
    }
    void Frames(int n) { testing_support::RunFrames(world, n); }
    // Sends the request over the messenger, as other code would, so the manager's subscription is
    // tested along with the switch. The message name and both argument types have to match the
    // listener's.
    static void ChangeCamera(eng::VirtualCamera& camera, float blendTime) {
        Messenger<eng::Ref<eng::VirtualCamera>, float>::Broadcast(
            "ChangeCamera", eng::Ref<eng::VirtualCamera>(camera), blendTime);
    }
    static void EnterState(GameState state) {
        Messenger<GameState, GameState>::Broadcast("PreGameStateChange", state, GameState::Gameplay);
    }
    // Priorities in type order: Menu_00, Fps_01, BulletFollow_02, BulletSpeedFollow_03. A result
    // of {0, 1, 0, 0} thus means that Fps_01 alone is raised.
    std::vector<int> FixedPriorities() const {
        std::vector<int> priorities;
        for (const auto& camera : manager->vCams) priorities.push_back(camera->priority);
        return priorities;
    }
    std::string Live() const { return brain->ActiveVirtualCamera()->object().name(); }

    testing_support::LogCapture log;  // first in, last out: sees the whole test
    testing_support::GameFolders folders{1};
    eng::World world;
    CameraManager* manager = nullptr;
    eng::CameraBrain* brain = nullptr;
};

TEST_F(CameraManagerTest, TheRigHoldsOneFixedCameraPerTypeTheBrainTheMainCameraAndTheScreenHalves) {
    ASSERT_EQ(manager->vCams.size(), std::size(eng::EnumNames<CameraType>::members));
    for (const auto& [type, name] : eng::EnumNames<CameraType>::members) {
        EXPECT_EQ(Fixed(type).object().name(), name);
    }
    EXPECT_EQ(manager->mainCamera.get(), eng::Camera::main());
    EXPECT_EQ(&manager->mainCamera->object(), &brain->object());
    // Half of a 1080 by 1920 portrait screen.
    EXPECT_FLOAT_EQ(manager->halfWidth, 540.0f);
    EXPECT_FLOAT_EQ(manager->halfHeight, 960.0f);
    EXPECT_TRUE(manager->ShortImpulse);
    EXPECT_TRUE(manager->LongImpulse);
    EXPECT_EQ(brain->customBlends.get(), manager->blendlist.get());  // one shared list
    EXPECT_EQ(Live(), "Menu_00");
}

TEST_F(CameraManagerTest, EnteringTheMenuActivatesTheMenuCameraWithTheDefaultBlend) {
    // The menu camera is live from the start, so the test has to leave it before entering the menu
    // can show any effect.
    manager->ActivateCamera(CameraType::Fps_01);
    Frames(1);
    EXPECT_EQ(Live(), "Fps_01");
    EXPECT_EQ(manager->currentCameraType, CameraType::Fps_01);

    EnterState(GameState::Gameplay);  // other states change nothing
    EXPECT_EQ(FixedPriorities(), (std::vector<int>{0, 1, 0, 0}));

    // A hard cut is set beforehand so that the checks below can tell that entering the menu writes
    // the blend itself.
    brain->defaultBlend = {eng::BlendStyle::Cut, 0.0f};
    EnterState(GameState::Menu);
    EXPECT_EQ(FixedPriorities(), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(manager->currentVirtualCamera.get(), &Fixed(CameraType::Menu_00));
    EXPECT_EQ(brain->defaultBlend.style, eng::BlendStyle::EaseInOut);
    EXPECT_FLOAT_EQ(brain->defaultBlend.time, 0.75f);
    Frames(1);
    EXPECT_EQ(Live(), "Menu_00");
    // One frame is far shorter than the 0.75 seconds of the blend, so it must still be running.
    EXPECT_TRUE(brain->IsBlending());
}

TEST_F(CameraManagerTest, ChangeCameraMakesOnlyTheGivenCameraLiveAndBlendsOverTheGivenTime) {
    eng::VirtualCamera& first = SceneCamera("FirstSubtask");
    eng::VirtualCamera& second = SceneCamera("SecondSubtask");
    ChangeCamera(first, 0.4f);
    EXPECT_EQ(first.priority, 1);
    // The menu camera was at 1 and has been lowered too, although the new camera is not in the
    // fixed list.
    EXPECT_EQ(FixedPriorities(), (std::vector<int>{0, 0, 0, 0}));
    Frames(1);
    ASSERT_TRUE(brain->IsBlending());
    EXPECT_EQ(brain->ActiveBlend()->fromName, "Menu_00");
    EXPECT_EQ(brain->ActiveBlend()->toName, "FirstSubtask");
    EXPECT_EQ(brain->ActiveBlend()->definition.style, eng::BlendStyle::EaseInOut);
    EXPECT_FLOAT_EQ(brain->ActiveBlend()->definition.time, 0.4f);

    ChangeCamera(second, 0.25f);  // the first is lowered although it is not a fixed camera
    EXPECT_EQ(first.priority, 0);
    EXPECT_EQ(second.priority, 1);
    Frames(1);
    EXPECT_EQ(Live(), "SecondSubtask");
    // The second change arrives one frame into the first blend of 0.4 seconds. The active blend
    // must take the new time at once and not finish the old one.
    EXPECT_FLOAT_EQ(brain->ActiveBlend()->definition.time, 0.25f);
}

TEST_F(CameraManagerTest, TheMenuAfterASubtaskCameraWinsAlthoughTheSubtaskCameraKeepsItsPriority) {
    eng::VirtualCamera& subtask = SceneCamera("Subtask");
    ChangeCamera(subtask, 0.4f);
    Frames(1);
    EnterState(GameState::Menu);
    // Entering the menu lowers the fixed cameras, and this one is not among them. Both cameras now
    // stand at 1, and the one activated last wins the tie.
    EXPECT_EQ(subtask.priority, 1);
    EXPECT_EQ(Fixed(CameraType::Menu_00).priority, 1);
    Frames(1);
    EXPECT_EQ(Live(), "Menu_00");

    eng::VirtualCamera& plot = SceneCamera("Plot");  // the menu camera was current: the stale one stays
    ChangeCamera(plot, 0.4f);
    // A change lowers the fixed cameras and the current one. The current one was the menu camera,
    // so nothing reaches Subtask; Plot still goes live because it was activated last.
    EXPECT_EQ(subtask.priority, 1);
    Frames(1);
    EXPECT_EQ(Live(), "Plot");
}

TEST_F(CameraManagerTest, ADelayedSwitchWaitsRealTimeAndIsSkippedWhileTheSpeedFollowCameraIsLive) {
    world.clock().SetTimeScale(0.0f);  // real time still passes
    // The wait has to count unscaled time, or with a time scale of 0 it would never end. The
    // checks after 29 and 31 frames enclose the half second and leave a frame of slack for
    // rounding.
    manager->DelayedCameraActivation(0.5f, CameraType::BulletFollow_02);
    Frames(29);
    EXPECT_EQ(Fixed(CameraType::BulletFollow_02).priority, 0);
    Frames(2);
    EXPECT_EQ(FixedPriorities(), (std::vector<int>{0, 0, 1, 0}));

    manager->ActivateCamera(CameraType::BulletSpeedFollow_03);
    // The request comes while BulletSpeedFollow_03 is live. Thirty frames are well beyond 0.1
    // seconds, so unchanged priorities mean the switch was dropped, not just late.
    manager->DelayedCameraActivation(0.1f, CameraType::Menu_00);
    Frames(30);
    EXPECT_EQ(FixedPriorities(), (std::vector<int>{0, 0, 0, 1}));
}

TEST_F(CameraManagerTest, BulletFollowCamerasTrackTheirTarget) {
    eng::Transform& bullet = world.CreateObject("Bullet").transform();
    bullet.SetPosition({5, 1, 20});
    manager->SetupBulletFollowCamera(eng::Ref<eng::Transform>(bullet));
    for (CameraType type : {CameraType::BulletFollow_02, CameraType::BulletSpeedFollow_03}) {
        EXPECT_EQ(Fixed(type).follow.get(), &bullet);
        EXPECT_EQ(Fixed(type).lookAt.get(), &bullet);
    }
    EXPECT_FALSE(Fixed(CameraType::Fps_01).follow);
    manager->ActivateCamera(CameraType::BulletSpeedFollow_03);
    brain->defaultBlend = {eng::BlendStyle::Cut, 0.0f};  // ActivateCamera set ease-in-out
    // With the cut the view is the bullet camera's own and not a mix with the previous one. The
    // frames give it time to settle on the target, which must then appear at the screen's centre,
    // (540, 960).
    Frames(20);
    const glm::vec3 onScreen = manager->GetMainCamera()->ProjectToScreen(bullet.position());
    EXPECT_NEAR(onScreen.x, 540.0f, 0.5f);
    EXPECT_NEAR(onScreen.y, 960.0f, 0.5f);
}

TEST_F(CameraManagerTest, ABoundCameraIsLiveAndItsWayBackToTheMenuUsesTheRewrittenBlend) {
    eng::VirtualCamera& bound = SceneCamera("Bound");
    // Index 1 is the slot of Fps_01: the bound camera takes its place in the list and goes live at
    // once. The first entry of the blend list is rewritten to lead from this camera's name back to
    // the menu.
    manager->BindCamera(eng::Ref<eng::VirtualCamera>(bound), 1);
    EXPECT_EQ(manager->vCams[1].get(), &bound);
    EXPECT_EQ(bound.priority, 1);
    const eng::CustomBlend& first = manager->blendlist->blends.at(0);
    EXPECT_EQ(first.from, "Bound");
    EXPECT_EQ(first.to, "Menu_00");
    EXPECT_EQ(first.style, eng::BlendStyle::EaseIn);
    EXPECT_FLOAT_EQ(first.time, 1.0f);
    Frames(1);
    EXPECT_EQ(Live(), "Bound");

    manager->ActivateCamera(CameraType::Menu_00);  // lowers the bound camera: it is vCams[1] now
    Frames(1);
    ASSERT_TRUE(brain->IsBlending());
    // ActivateCamera sets an ease-in-out default of 0.75 seconds, so ease-in over 1 second shows
    // that the custom entry for this pair of names takes precedence.
    EXPECT_EQ(brain->ActiveBlend()->definition.style, eng::BlendStyle::EaseIn);
    EXPECT_FLOAT_EQ(brain->ActiveBlend()->definition.time, 1.0f);
}

TEST_F(CameraManagerTest, ShakesStartOneImpulseOnTheirSource) {
    manager->CameraShake();
    EXPECT_EQ(manager->ShortImpulse->activeImpulseCount(), 1);
    EXPECT_EQ(manager->LongImpulse->activeImpulseCount(), 0);
    manager->LongCameraShake();
    // Two calls with no frame between them: the second impulse is added to the first and does not
    // restart it.
    manager->LongCameraShake();
    EXPECT_EQ(manager->LongImpulse->activeImpulseCount(), 2);
}

TEST_F(CameraManagerTest, ScreenPositionsAreRelativeToTheScreenCentreTakenAtCreation) {
    const eng::Transform& view = manager->GetMainCamera()->transform();
    // A point straight ahead projects to the middle of the screen at any distance, so its position
    // relative to the centre must be zero.
    const glm::vec3 ahead = view.position() + view.forward() * 12.0f;
    const glm::vec2 centre = manager->GetScreenPosition(ahead);
    EXPECT_NEAR(centre.x, 0.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-2f);

    world.screen() = {2000, 1000};  // the halves stay those of creation
    const glm::vec2 afterResize = manager->GetScreenPosition(ahead);
    // The projection follows the new size and gives (1000, 500), but the stored halves (540, 960)
    // are still subtracted, which leaves (460, -460).
    EXPECT_NEAR(afterResize.x, 1000.0f - 540.0f, 1e-2f);
    EXPECT_NEAR(afterResize.y, 500.0f - 960.0f, 1e-2f);
}

TEST_F(CameraManagerTest, TheMainCameraIsFetchedAgainOnceTheCachedOneIsGone) {
    // The brain sits on the same object as the main camera, so the fixture's brain pointer is
    // invalid from here on. The rest of the test must not use it or Live().
    world.DestroyAtOnce(manager->mainCamera->object());
    EXPECT_FALSE(manager->mainCamera);
    EXPECT_FALSE(manager->GetMainCamera());
    eng::SceneObject& replacement = world.CreateObject("Replacement");
    // The tag is what makes this camera the main one; it is set before the camera is added and
    // looked up.
    replacement.SetTag("MainCamera");
    auto& camera = replacement.AddComponent<eng::Camera>();
    EXPECT_EQ(manager->GetMainCamera().get(), &camera);
}

TEST_F(CameraManagerTest, ASecondManagerRemovesItselfAndNeverSwitchesCameras) {
    // The second rig's manager finds the instance already taken and marks its own object for
    // destruction. The object still exists until a frame runs, so the duplicate may be examined
    // before Frames(1) but not after it.
    eng::SceneObject& second = eng::SpawnTemplate(world, "scenes/cameras.json");
    auto* duplicate = second.Find<CameraManager>();
    EXPECT_EQ(CameraManager::instance.get(), manager);
    EXPECT_TRUE(second.isDestroying());
    eng::VirtualCamera& subtask = SceneCamera("Subtask");
    ChangeCamera(subtask, 0.4f);
    // The duplicate must not react to the broadcast; otherwise two managers would change
    // priorities for one request.
    EXPECT_EQ(duplicate->currentVirtualCamera.get(), nullptr);
    EXPECT_EQ(manager->currentVirtualCamera.get(), &subtask);
    Frames(1);
    EXPECT_EQ(world.FindObject("CameraManager"), &manager->object());
}

TEST_F(CameraManagerTest, TheDebugMenuListsOneButtonPerCameraTypeWhileVisible) {
    EXPECT_TRUE(manager->DebugButtons().empty());
    manager->debugGUIVisible = true;
    const auto buttons = manager->DebugButtons();
    ASSERT_EQ(buttons.size(), 4u);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i].label, eng::EnumName(static_cast<CameraType>(i)));
        // Buttons are 50 high and placed 55 apart, which leaves a gap of 5: the third one starts
        // at y = 110.
        EXPECT_EQ(buttons[i].position, glm::vec2(0.0f, 55.0f * static_cast<float>(i)));
        EXPECT_EQ(buttons[i].size, glm::vec2(300.0f, 50.0f));
        EXPECT_EQ(buttons[i].fontSize, 40);
    }
    // The button carries its camera type, so pressing the third has the same effect on priorities
    // as activating BulletFollow_02.
    manager->OnDebugButtonPressed(buttons[2].cameraType);
    EXPECT_EQ(FixedPriorities(), (std::vector<int>{0, 0, 1, 0}));
}

TEST(FollowGOTest, DirectTrailingKeepsTheOffsetAndSmoothTrailingClosesInWithoutPassing) {
    eng::World world;
    eng::Transform& target = world.CreateObject("Target").transform();
    eng::SceneObject& direct = world.CreateObject("Direct");
    // The target stands at the origin, so this position is itself the offset that the first frame
    // should take over.
    direct.transform().SetPosition({0, 2, -3});
    auto& directFollow = direct.AddComponent<FollowGO>();
    directFollow.followGO = eng::Ref<eng::Transform>(target);
    directFollow.moveOffset = {100, 100, 100};  // replaced by the offset in the scene
    eng::SceneObject& smooth = world.CreateObject("Smooth");
    auto& smoothFollow = smooth.AddComponent<FollowGO>();
    smoothFollow.followGO = eng::Ref<eng::Transform>(target);
    smoothFollow.smooth = true;
    world.Frame(kFrame);
    EXPECT_EQ(directFollow.moveOffset, glm::vec3(0, 2, -3));

    // The target jumps in one step. Direct trailing must be at the target plus (0, 2, -3) after
    // the very next frame, while smooth trailing starts with a gap of 10.
    target.SetPosition({10, 0, 0});
    float previousGap = 10.0f;
    for (int i = 0; i < 120; ++i) {
        world.Frame(kFrame);
        EXPECT_EQ(direct.transform().position(), glm::vec3(10, 2, -3));
        const float gap = 10.0f - smooth.transform().position().x;
        // A negative gap would mean that the follower overshot the target, and a growing one that
        // it moved away.
        EXPECT_GE(gap, 0.0f);
        EXPECT_LE(gap, previousGap);
        previousGap = gap;
    }
    EXPECT_LT(previousGap, 0.01f);

    // The call flips the running follow state, so the target's return to the origin must leave the
    // follower where it was.
    directFollow.Follow();  // off
    target.SetPosition({0, 0, 0});
    world.Frame(kFrame);
    EXPECT_EQ(direct.transform().position(), glm::vec3(10, 2, -3));
}

}  // namespace
