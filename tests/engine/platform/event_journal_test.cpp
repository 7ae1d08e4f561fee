// Event journals: one JSON line per event stamped with the world's real time, and a file that
// cannot be written costs one warning, never the game.
#include "engine/platform/event_journal.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/application.h"
#include "engine/scene/world.h"
#include "support/json_lines.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

using testing_support::ReadLines;

class EventJournalTest : public ::testing::Test {
protected:
    EventJournalTest() : previousData_(eng::Application::dataFolderAsSet()) {
        eng::Application::SetDataFolder(data.path());
    }
    ~EventJournalTest() override { eng::Application::SetDataFolder(previousData_); }

    testing_support::TempFolder data;
    std::string previousData_;
};

TEST_F(EventJournalTest, LinesAreStampedWithTheRealTimeOfTheRunningWorld) {
    eng::EventJournal journal("events.jsonl", "Test");
    EXPECT_TRUE(journal.Append({{"n", 0}})) << "no world yet: time 0";
    {
        eng::World world;
        world.clock().SetTimeScale(0.0f);  // real time goes on when game time stands still
        for (int i = 0; i < 30; ++i) world.Frame(eng::World::kHeadlessFrameTime);
        EXPECT_TRUE(journal.Append({{"text", "caf\xC3\xA9 \xFF"}}));
    }
    const auto lines = ReadLines(data / "events.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"rt":0.0,"n":0})");
    const auto second = nlohmann::json::parse(lines[1]);
    EXPECT_NEAR(second["rt"].get<double>(), 0.5, 1e-6);
    EXPECT_EQ(second["text"], "caf\xC3\xA9 \xEF\xBF\xBD")
        << "a byte that is not UTF-8 is replaced, the line kept";
}

TEST_F(EventJournalTest, AnUnwritableFileIsReportedOnceAndTheLineDropped) {
    // The data folder is a file: nothing below it can be created.
    data.Write("blocked", "not a folder");
    eng::Application::SetDataFolder(data / "blocked");
    eng::EventJournal journal("events.jsonl", "Test");
    testing_support::LogCapture log;

    EXPECT_FALSE(journal.Append({{"n", 1}}));
    EXPECT_FALSE(journal.Append({{"n", 2}}));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, eng::LogLevel::Warning);
    EXPECT_EQ(log.lines[0].text, "Test: cannot append to " + (data / "blocked/events.jsonl") +
                                     " (Not a directory); events are not recorded there, the game goes on");

    // Once the folder is usable again, lines are written again.
    eng::Application::SetDataFolder(data.path());
    EXPECT_TRUE(journal.Append({{"n", 3}}));
    EXPECT_EQ(ReadLines(data / "events.jsonl"), std::vector<std::string>{R"({"rt":0.0,"n":3})"});
    EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace

namespace {

TEST_F(EventJournalTest, AFullJournalMovesAsideWholeAndTheFolderHoldsAtMostTwo) {
    eng::EventJournal journal("events.jsonl", "Test", 100);
    // Lines of 20 bytes: {"rt":0.0,"n":NNN}\n
    for (int n = 100; n < 120; ++n) ASSERT_TRUE(journal.Append({{"n", n}}));
    const auto current = ReadLines(data / "events.jsonl");
    const auto previous = ReadLines(data / "events.jsonl.1");
    EXPECT_FALSE(std::filesystem::exists(data / "events.jsonl.1.1"));
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(previous.empty());
    EXPECT_LE(std::filesystem::file_size(data / "events.jsonl"), 100u);
    EXPECT_LE(std::filesystem::file_size(data / "events.jsonl.1"), 100u);
    // The newest line is in the journal's own file, the ones just before it in the kept one,
    // each whole and in order.
    EXPECT_EQ(current.back(), R"({"rt":0.0,"n":119})");
    const int firstCurrent = nlohmann::json::parse(current.front())["n"];
    EXPECT_EQ(nlohmann::json::parse(previous.back())["n"].get<int>(), firstCurrent - 1);
    for (const auto& line : previous) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
}

}  // namespace
