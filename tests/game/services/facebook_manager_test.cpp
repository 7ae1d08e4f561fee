// The social manager: initialisation and app activation on the first frame, the app events
// word for word, and the hide-game callback freezing game time.
#include "game/services/facebook_manager.h"

#include <functional>

#include "engine/platform/social_client.h"
#include "services_fixture.h"
#include "support/log_capture.h"

namespace {

using Strings = std::vector<std::string>;

// Builds the services template in a fresh world and watches the manager from outside, through the
// log lines it writes and the app events that reach the data folder. Frames drive its start-up,
// direct calls drive its operations, and ShowGame on the social client drives the hide-game
// callback. The client is process-wide, so the fixture resets it around the tests, and a test that
// wants it initialised beforehand must do that before running a frame.
class FacebookManagerTest : public testing_support::ServicesTest {};

TEST_F(FacebookManagerTest, TheFirstFrameInitialisesTheClientAndReportsTheLaunch) {
    testing_support::LogCapture log;
    AddServices();
    EXPECT_FALSE(eng::SocialClient::IsInitialized());
    Frames(1);
    EXPECT_TRUE(eng::SocialClient::IsInitialized());
    EXPECT_TRUE(log.Contains("FACEBOOK: OnInitComplete --> TRUE"));
    EXPECT_EQ(AppEvents(), Strings{R"({"activateApp":true})"});
}

TEST_F(FacebookManagerTest, AnInitialisedClientIsOnlyToldOfTheLaunch) {
    // Initialised with empty callbacks before the services exist, so the manager finds the client
    // ready on its first frame and has no completion to log.
    eng::SocialClient::Initialize({}, {});
    testing_support::LogCapture log;
    AddServices();
    Frames(1);
    EXPECT_FALSE(log.Contains("OnInitComplete"));
    EXPECT_EQ(AppEvents(), Strings{R"({"activateApp":true})"});
}

TEST_F(FacebookManagerTest, EachOperationLogsItsLineAndSendsItsAppEvent) {
    // No frame runs in this test, so the client stays uninitialised; that is why the
    // OnInitComplete case below expects FALSE.
    AddServices();
    FacebookManager* manager = FacebookManager::instance();
    ASSERT_NE(manager, nullptr);
    struct Case {
        std::function<void(FacebookManager&)> call;
        const char* logLine;
        const char* appEvent;  // null: none
    };
    const Case cases[] = {
        {[](auto& m) { m.TutorialDoneEvent(); }, "FACEBOOK: TutorialDoneEvent",
         R"({"event":"fb_mobile_tutorial_completion"})"},
        {[](auto& m) { m.TutorialDoneEvent(7); }, "FACEBOOK: LevelDone",
         R"({"event":"fb_mobile_level_achieved","valueToSum":7.0})"},
        {[](auto& m) { m.OnInitComplete(); }, "FACEBOOK: OnInitComplete --> FALSE", nullptr},
        {[](auto& m) { m.OnHideGame(true); }, "FACEBOOK: OnHideGame", nullptr},
    };
    Strings expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logLine);
        testing_support::LogCapture log;
        c.call(*manager);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].text, c.logLine);
        // AppEvents returns the whole file, so the expected list grows from case to case; for a
        // case with null the unchanged list shows that nothing was appended.
        if (c.appEvent != nullptr) expected.push_back(c.appEvent);
        EXPECT_EQ(AppEvents(), expected);
    }
}

TEST_F(FacebookManagerTest, HidingTheGameFreezesGameTimeUntilItIsShownAgain) {
    AddServices();
    Frames(1);
    world.clock().SetTimeScale(0.25f);  // slow motion is overridden either way
    eng::SocialClient::ShowGame(false);
    const double frozenAt = world.clock().gameTime();
    Frames(30);
    EXPECT_EQ(world.clock().timeScale(), 0.0f);
    EXPECT_EQ(world.clock().gameTime(), frozenAt);

    eng::SocialClient::ShowGame(true);
    Frames(30);
    EXPECT_EQ(world.clock().timeScale(), 1.0f);
    // 30 frames of 1/60 s make 0.5 s at scale 1. Had the earlier 0.25 been restored, only 0.125 s
    // would have passed.
    EXPECT_NEAR(world.clock().gameTime() - frozenAt, 0.5, 1e-5);
}

TEST_F(FacebookManagerTest, TheClientsCallbackOutlivesTheManagerSafely) {
    eng::SceneObject& services = AddServices();
    Frames(1);
    world.DestroyAtOnce(services);
    // The capture starts after the destruction, so it holds just what ShowGame causes with the
    // manager gone.
    testing_support::LogCapture log;
    eng::SocialClient::ShowGame(false);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(world.clock().timeScale(), 1.0f);
}

}  // namespace
