// Analytics: the progression events of each operation, word for word, and when the manager
// sends them by itself.
#include "game/services/game_analytics_manager.h"

#include <functional>

#include "engine/platform/analytics_client.h"
#include "engine/platform/social_client.h"
#include "game/services/facebook_manager.h"
#include "services_fixture.h"
#include "support/log_capture.h"

namespace {

using Strings = std::vector<std::string>;

// Checks the analytics manager through the lines it appends to analytics.jsonl in the fixture's
// data folder. Some tests call its operations directly; others let frames and app pauses trigger
// the start and end of play. The manager is reached through its static instance, which is set as
// soon as the template is built and cleared when the object is destroyed. Several tests cover the
// social manager as well, since both come from the same template and follow the same rule for
// duplicates.
class GameAnalyticsManagerTest : public testing_support::ServicesTest {};

TEST_F(GameAnalyticsManagerTest, EachOperationSendsItsProgressionEvent) {
    // Without a frame the manager does not send its own start of play, so the file holds just the
    // events of the calls below.
    AddServices();
    GameAnalyticsManager* manager = GameAnalyticsManager::instance();
    ASSERT_NE(manager, nullptr);
    struct Case {
        std::function<void(GameAnalyticsManager&)> call;
        const char* line;
    };
    // Level numbers are appended to "level_" as they are, from 0 upwards. A stage joins its two
    // names with an underscore even if the first is empty, hence "_north". The coin text begins
    // with a space, and the success flag of a completed stage becomes a score of 1 or 0.
    const Case cases[] = {
        {[](auto& m) { m.GameStartEvent(); }, R"({"status":"Start","progression":["game"]})"},
        {[](auto& m) { m.GameEndEvent(); }, R"({"status":"Complete","progression":["game"]})"},
        {[](auto& m) { m.LevelStartEvent(0); }, R"({"status":"Start","progression":["game","level_0"]})"},
        {[](auto& m) { m.LevelCompleteEvent(1, 3); },
         R"({"status":"Complete","progression":["game","level_1"," Coins: 3"]})"},
        {[](auto& m) { m.LevelFailedEvent(12); }, R"({"status":"Fail","progression":["game","level_12"]})"},
        {[](auto& m) { m.StageStartEvent(4, "roof", "north"); },
         R"({"status":"Start","progression":["game","level_4","roof_north"]})"},
        {[](auto& m) { m.StageCompleteEvent(4, "roof", "north", false); },
         R"({"status":"Complete","progression":["game","level_4","roof_north"],"score":0})"},
        {[](auto& m) { m.StageCompleteEvent(4, "roof", "north", true); },
         R"({"status":"Complete","progression":["game","level_4","roof_north"],"score":1})"},
        {[](auto& m) { m.StageFailedEvent(4, "", "north"); },
         R"({"status":"Fail","progression":["game","level_4","_north"]})"},
    };
    Strings expected;
    for (const Case& c : cases) {
        c.call(*manager);
        expected.push_back(c.line);
    }
    // Compared once at the end, so the order of the events is checked along with their text.
    EXPECT_EQ(AnalyticsEvents(), expected);
}

TEST_F(GameAnalyticsManagerTest, PlayStartsOnTheFirstFrameAndEndsOnEveryPause) {
    AddServices();
    EXPECT_TRUE(AnalyticsEvents().empty()) << "nothing before the first frame";
    Frames(1);
    EXPECT_TRUE(eng::AnalyticsClient::IsInitialized());
    Frames(59);
    world.SendAppPause(true);
    // Resuming sends nothing: the second pause adds another Complete without a second Start before
    // it.
    world.SendAppPause(false);
    Frames(60);
    world.SendAppPause(true);
    EXPECT_EQ(AnalyticsEvents(), (Strings{R"({"status":"Start","progression":["game"]})",
                                          R"({"status":"Complete","progression":["game"]})",
                                          R"({"status":"Complete","progression":["game"]})"}));

    const auto lines = testing_support::ReadLines(data / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NEAR(nlohmann::json::parse(lines[0])["rt"].get<double>(), 1 / 60.0, 1e-6)
        << "real time of frame 1";
    // The second pause comes after 1 + 59 + 60 = 120 frames, which is 2.0 s of real time at 60
    // frames a second.
    EXPECT_NEAR(nlohmann::json::parse(lines[2])["rt"].get<double>(), 2.0, 1e-5);
}

TEST_F(GameAnalyticsManagerTest, TheFirstManagerOfEachKindWinsAndALaterOneRemovesOnlyItsComponent) {
    AddServices();
    eng::SceneObject& second = AddServices();
    // References rather than plain pointers, because the test asks after the frames whether these
    // objects still exist.
    const eng::Ref<eng::SceneObject> secondAnalytics(
        second.transform().Find("GameAnalyticsManager")->object());
    const eng::Ref<eng::SceneObject> secondSocial(second.transform().Find("FacebookManager")->object());
    GameAnalyticsManager* firstAnalytics = GameAnalyticsManager::instance();
    FacebookManager* firstSocial = FacebookManager::instance();
    // The first manager already holds the instance before any frame has run; adding the second
    // template did not replace it.
    ASSERT_NE(firstAnalytics, secondAnalytics->Find<GameAnalyticsManager>());
    ASSERT_NE(firstSocial, secondSocial->Find<FacebookManager>());

    Frames(2);
    world.SendAppPause(true);
    EXPECT_EQ(GameAnalyticsManager::instance(), firstAnalytics);
    EXPECT_EQ(FacebookManager::instance(), firstSocial);
    // The duplicate takes away its own component and leaves the scene object that carried it
    // alive.
    ASSERT_TRUE(secondAnalytics);
    ASSERT_TRUE(secondSocial);
    EXPECT_EQ(secondAnalytics->Find<GameAnalyticsManager>(), nullptr);
    EXPECT_EQ(secondSocial->Find<FacebookManager>(), nullptr);
    EXPECT_EQ(AnalyticsEvents(), (Strings{R"({"status":"Start","progression":["game"]})",
                                          R"({"status":"Complete","progression":["game"]})"}))
        << "the duplicate sent neither a start nor an end of play";
    // The launch is reported once, so the second social manager did not activate the app again.
    EXPECT_EQ(AppEvents(), Strings{R"({"activateApp":true})"});
}

TEST_F(GameAnalyticsManagerTest, WithoutAManagerThereIsNoInstance) {
    EXPECT_EQ(GameAnalyticsManager::instance(), nullptr);
    eng::SceneObject& services = AddServices();
    EXPECT_NE(GameAnalyticsManager::instance(), nullptr);
    world.DestroyAtOnce(services);
    // Checked without running a frame: the instance must be null as soon as DestroyAtOnce returns,
    // or callers would keep a pointer to a destroyed manager.
    EXPECT_EQ(GameAnalyticsManager::instance(), nullptr);
    EXPECT_EQ(FacebookManager::instance(), nullptr);
}

TEST_F(GameAnalyticsManagerTest, AnUnwritableDataFolderCostsOneWarningPerFileAndTheGameGoesOn) {
    // With a plain file at the folder's path, no file below that path can be opened for appending.
    data.Write("blocked", "a file where the data folder should be");
    eng::Application::SetDataFolder(data / "blocked");
    testing_support::LogCapture log;
    AddServices();
    Frames(1);
    world.SendAppPause(true);
    GameAnalyticsManager::instance()->LevelStartEvent(0);
    FacebookManager::instance()->TutorialDoneEvent(2);
    Frames(10);

    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
    // Five events are attempted: start, end and level start for analytics, activation and level
    // achieved for the social client. They give two warnings, one for each file, not one for each
    // event.
    ASSERT_EQ(log.Count(eng::LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("Analytics: cannot append to " + (data / "blocked/analytics.jsonl")));
    EXPECT_TRUE(log.Contains("App events: cannot append to " + (data / "blocked/app-events.jsonl")));
    EXPECT_TRUE(log.Contains("FACEBOOK: LevelDone")) << "the operation itself went on";
    // 1 + 10 frames: the failed writes did not stop the world from advancing.
    EXPECT_EQ(world.clock().frameNumber(), 11);
}

}  // namespace
