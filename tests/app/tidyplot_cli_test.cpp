// The executable's contract: exit codes, the save file it leaves, the trace it writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/file_system.h"
#include "game/core/encryptor.h"
#include "support/bus_recorder.h"
#include "support/temp_folder.h"

namespace {

// The status stays -1 unless the command exited normally, so a crash cannot pass for one of the
// program's own exit codes.
struct RunResult {
    int status = -1;
    std::string stderrText;
};

// Runs tidyplot with `args` (already shell-quoted where needed), capturing stderr.
RunResult RunTidyplot(const std::string& args, const testing_support::TempFolder& scratch) {
    // Each run in the same scratch folder overwrites this file, so the text is read back before
    // the function returns.
    const std::string errFile = scratch / "stderr.txt";
    const std::string command = std::string(TIDYPLOT_EXE) + " " + args + " 2>" + errFile + " >/dev/null";
    const int raw = std::system(command.c_str());
    RunResult run;
    // std::system returns a wait status, not an exit code: on Linux an exit with 2 arrives as 512
    // and has to be unpacked. If the shell could not be started the raw value is -1, which does
    // not count as a normal exit and stays -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.stderrText = eng::ReadTextFile(errFile).value_or("");
    return run;
}

// Every line has to be a complete JSON value, since parse throws on a blank or cut-off line and so
// fails the test. A file that cannot be opened gives an empty list instead, which is why callers
// check for content they expect and not just for the absence of something.
std::vector<nlohmann::json> ReadJsonLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// The ordered variant of the JSON type keeps the keys as they stand in the file; the default one
// would sort them and hide a change in field order. A missing save makes value() throw, so a run
// that saved nothing fails here.
nlohmann::ordered_json SavedRecord(const std::string& dataDir) {
    return nlohmann::ordered_json::parse(
        Encryptor::DecryptBase64(eng::ReadTextFile(dataDir + "/qfpp").value()));
}

TEST(TidyplotCli, AShortHeadlessRunEntersMenuAndSavesAtQuit) {
    testing_support::TempFolder scratch;
    const std::string data = scratch / "data";
    const std::string trace = scratch / "trace.jsonl";
    const RunResult run =
        RunTidyplot("--headless --frames 5 --data-dir " + data + " --trace " + trace, scratch);
    ASSERT_EQ(run.status, 0) << run.stderrText;

    // Frame 1: Menu, with the level manager's PreGameplay nested inside; Gameplay at its end.
    std::vector<std::string> states;
    // Lines without an event, such as haptic requests, are passed over. The text before "Game"
    // shortens the name: "PreGameStateChange" is cut at position 3 and gives "Pre",
    // "PostGameStateChange" gives "Post". Since the trace is in order, a nested change shows up as
    // a pair standing between the outer Pre and Post.
    for (const auto& e : ReadJsonLines(trace)) {
        if (e["frame"] != 1 || !e.contains("event")) continue;
        const std::string name = e["event"];
        if (name != "PreGameStateChange" && name != "PostGameStateChange") continue;
        states.push_back(name.substr(0, name.find("Game")) + " " + e["args"][0].get<std::string>() + " " +
                         e["args"][1].get<std::string>());
    }
    EXPECT_EQ(states,
              (std::vector<std::string>{"Pre Menu Menu", "Pre PreGameplay Menu", "Post PreGameplay Menu",
                                        "Post Menu Menu", "Pre Gameplay Menu", "Post Gameplay Menu"}));

    const std::string raw = eng::ReadTextFile(data + "/qfpp").value();
    EXPECT_EQ(raw.find_first_of("\r\n"), std::string::npos) << "one line, no line break";
    const auto record = SavedRecord(data);
    std::vector<std::string> keys;
    // Iteration follows the file, so the comparison below pins the order of the fields as well as
    // their names.
    for (const auto& [key, value] : record.items()) keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"Level", "globalLevelDoneCount", "tutorialDone", "coins", "musicOn",
                                        "sfxOn", "hapticOn", "appQuitTime", "finishedTutorials"}));
    // The bound is 2020 average years in minutes, roughly 1.06 billion. Minutes counted from 1970
    // would be only some 30 million and seconds or days would miss the scale too, so this checks
    // the origin and unit of the clock, not just that a time was stored.
    EXPECT_GT(record["appQuitTime"].get<double>(), 2020.0 * 365.2425 * 24 * 60) << "minutes up to the quit";
}

// Starts from a save with values a fresh game would not have, sends a pause and a resume through a
// script, and reads the save back after the quit. Four frames leave one more frame to run after
// the resume on frame 3.
TEST(TidyplotCli, AScriptedPauseKeepsTheProgressAndRefreshesTheQuitTime) {
    testing_support::TempFolder scratch;
    const std::string data = scratch / "data";
    scratch.Write("pause.jsonl", "{\"frame\": 2, \"app\": \"pause\"}\n{\"frame\": 3, \"app\": \"resume\"}\n");
    // A record from long ago: the pause must replace its quit time before the quit does.
    scratch.Write(
        "data/qfpp",
        Encryptor::EncryptBase64(
            R"({"Level":4,"globalLevelDoneCount":9,"tutorialDone":false,"coins":12,)"
            R"("musicOn":true,"sfxOn":true,"hapticOn":true,"appQuitTime":5.5,"finishedTutorials":0})"));
    const RunResult run = RunTidyplot("--headless --frames 4 --data-dir " + data + " --script " +
                                          (scratch / "pause.jsonl") + " --trace " + (scratch / "t.jsonl"),
                                      scratch);
    ASSERT_EQ(run.status, 0) << run.stderrText;
    // The record is read only after the process has ended, so it shows the last state written.
    // Level 4 and 12 coins prove that the old save was loaded and not replaced by a new one.
    const auto record = SavedRecord(data);
    EXPECT_EQ(record["Level"], 4) << "the old progress is kept";
    EXPECT_EQ(record["coins"], 12);
    EXPECT_GT(record["appQuitTime"].get<double>(), 5.5);
}

// Broken content is made by copying the real content folder and overwriting one file in the copy,
// so each failure has a single cause and the source tree stays untouched.
TEST(TidyplotCli, BadArgumentsAndBadContentExitWithStatusTwoAndOneLine) {
    testing_support::TempFolder scratch;
    // Content whose gameplay configuration has a typo in a field name.
    std::filesystem::copy(std::string(TIDY_SOURCE_DIR) + "/content", scratch / "content",
                          std::filesystem::copy_options::recursive);
    // Write replaces the copied file. The misspelled field must be reported by name and not
    // skipped, or a typo in a configuration would silently leave the default in force.
    scratch.Write("content/_Configuration/GameplayConfiguration.json",
                  R"({"type": "GameplayConfiguration", "tutorialShowLevel": 3})");
    // Content whose first level's plot lost its BuildingPlot.
    std::filesystem::copy(std::string(TIDY_SOURCE_DIR) + "/content", scratch / "content2",
                          std::filesystem::copy_options::recursive);
    scratch.Write("content2/plots/small_cottage.json", R"({"name": "Plot_SmallCottage"})");
    // Frames are counted from 1, so frame 0 is the nearest value outside the range.
    scratch.Write("bad.jsonl", "{\"frame\": 0, \"key\": \"Escape\"}\n");
    struct Case {
        std::string args;
        std::string expected;
    };
    const Case cases[] = {
        {"--frames zero", "tidyplot: --frames: expected a whole number of at least 1, got 'zero'"},
        {"--bogus", "tidyplot: unknown option '--bogus'"},
        {"--headless --frames 2 --script " + (scratch / "bad.jsonl"),
         "tidyplot: " + (scratch / "bad.jsonl") + ":1: \"frame\" must be a whole number of at least 1"},
        {"--headless --frames 2 --content " + (scratch / "content"),
         "tidyplot: _Configuration/GameplayConfiguration.json: /tutorialShowLevel: unknown field "
         "'tutorialShowLevel' of GameplayConfiguration"},
        {"--headless --frames 2 --content " + (scratch / "content2"),
         "tidyplot: plots/small_cottage.json: /components: the plot's root needs a BuildingPlot"},
        {"--headless --frames 2 --record " + (scratch / "no_such_folder/record.jsonl"),
         "tidyplot: --record: cannot write '" + (scratch / "no_such_folder/record.jsonl") +
             "': No such file or directory"},
    };
    // Only the first line of stderr is compared here, whereas the tests below compare the whole
    // text. When there is no line break, find returns npos and substr keeps everything, so a
    // message without one is still compared in full.
    for (const Case& c : cases) {
        const RunResult run = RunTidyplot(c.args + " --data-dir " + (scratch / "data"), scratch);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_EQ(run.stderrText.substr(0, run.stderrText.find('\n')), c.expected) << c.args;
    }
}

// Each value here is well formed enough to reach a range, size or file type check, and the program
// has to name the option or the script line at fault. The whole of stderr is compared, so a second
// line of output would fail the case.
TEST(TidyplotCli, ValuesThatCannotBeMeantAreRefusedInOneLine) {
    testing_support::TempFolder scratch;
    // The two numbers fail at different stages. 1e400 is beyond the largest double, about 1.8e308,
    // so the JSON parser itself refuses it; 1e39 is a valid double but beyond the largest float,
    // about 3.4e38, so it gets past the parser and is refused as a coordinate.
    scratch.Write("huge.jsonl", "{\"frame\": 1, \"pointer\": \"down\", \"x\": 1e400, \"y\": 0}\n");
    scratch.Write("far.jsonl", "{\"frame\": 1, \"pointer\": \"down\", \"x\": 1e39, \"y\": 0}\n");
    // A single line of 100000 spaces, over the 65536 bytes a script line may have. It also serves
    // as an ordinary file given where a folder is expected.
    scratch.Write("long.jsonl", std::string(100'000, ' ') + "\n");
    std::filesystem::create_directory(scratch / "folder");
    struct Case {
        std::string args;
        std::string expected;
    };
    // 2147483648 is one more than the largest 32-bit int, so the parser must notice the overflow
    // and not wrap to a negative count. For --size the message quotes only the bad half: '-5' from
    // "-5x100", and the height from the third case.
    const Case cases[] = {
        {"--levels 2147483648",
         "tidyplot: --levels: expected a whole number from 1 to 2147483647, got '2147483648'"},
        {"--size -5x100", "tidyplot: --size: expected a whole number from 16 to 16384, got '-5'"},
        {"--size 100x99999999999",
         "tidyplot: --size: expected a whole number from 16 to 16384, got '99999999999'"},
        {"--data-dir ''", "tidyplot: --data-dir: the value is empty"},
        {"--content ''", "tidyplot: --content: the value is empty"},
        {"--data-dir " + (scratch / "long.jsonl"),
         "tidyplot: --data-dir: '" + (scratch / "long.jsonl") + "' is not a folder"},
        {"--script " + (scratch / "folder"),
         "tidyplot: " + (scratch / "folder") + ": the script is not a regular file"},
        {"--script " + (scratch / "huge.jsonl"),
         "tidyplot: " + (scratch / "huge.jsonl") + ":1: number overflow parsing '1e400'"},
        {"--script " + (scratch / "far.jsonl"),
         "tidyplot: " + (scratch / "far.jsonl") + ":1: \"x\" is too large"},
        {"--script " + (scratch / "long.jsonl"),
         "tidyplot: " + (scratch / "long.jsonl") + ":1: longer than 65536 bytes"},
    };
    for (const Case& c : cases) {
        // --data-dir last would override the empty one: given first here.
        const RunResult run =
            RunTidyplot("--data-dir " + (scratch / "data") + " --headless --frames 2 " + c.args, scratch);
        // Status 2 is the code for input refused before play; a write that fails later ends with
        // 1, as the output file test shows.
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_EQ(run.stderrText, c.expected + "\n") << c.args << ": one line";
    }
}

// Every case gets its own full copy of the content with one file changed, and the expected text
// gives the file, the JSON pointer to the value and the reason. Adding a case costs another copy
// of the folder.
TEST(TidyplotCli, BrokenContentIsOneLineAndStatusTwoBeforePlay) {
    testing_support::TempFolder scratch;
    int copies = 0;
    // A copy of the game's content with `file` replaced by `text` (or removed when text is empty).
    const auto contentWith = [&](const std::string& file, const std::string& text) {
        // The counter is raised before use, so the first call makes "content1". Elements of a
        // braced list are evaluated from left to right, which makes the folder numbers follow the
        // order of the cases below.
        const std::string folder = scratch / ("content" + std::to_string(++copies));
        std::filesystem::copy(std::string(TIDY_SOURCE_DIR) + "/content", folder,
                              std::filesystem::copy_options::recursive);
        // Empty text means removal, and remove_all takes a whole folder as well as a file, which
        // the case without _Configuration relies on.
        if (text.empty()) {
            std::filesystem::remove_all(folder + "/" + file);
        } else {
            // Write takes a path relative to the scratch folder, while folder is the full path.
            // Cutting the scratch path and one more character for the slash leaves, for example,
            // "content1/vfx/subtask_done.json".
            scratch.Write(folder.substr(scratch.path().size() + 1) + "/" + file, text);
        }
        return folder;
    };
    // The null stands second in the list, so the error must point at index 1, counted from zero.
    const std::string levels =
        R"({"type": "LevelsConfiguration", "allLevels": ["levels/level_01.json", null]})";
    struct Case {
        std::string content;
        std::string expected;
    };
    // The sixth case expects the name "content6" in its message because it is the sixth call of
    // contentWith. Inserting, removing or moving a case above it changes that number, and the
    // expected text has to follow.
    const Case cases[] = {
        {contentWith("_Configuration/GUIConfiguration.json",
                     R"({"type": "GUIConfiguration", "subtaskDoneDelay": 1e400})"),
         "_Configuration/GUIConfiguration.json: /subtaskDoneDelay: number overflow parsing '1e400'"},
        {contentWith("_Configuration/LevelsConfiguration.json", levels),
         "_Configuration/LevelsConfiguration.json: /allLevels/1: an empty entry; each entry names a level "
         "asset"},
        {contentWith("_Configuration/GUIConfiguration.json",
                     R"({"type": "GUIConfiguration", "hideScreenTime": -1})"),
         "_Configuration/GUIConfiguration.json: /hideScreenTime: must be from 0 to 3600, found -1"},
        {contentWith("_Configuration/GameplayConfiguration.json",
                     R"({"type": "GameplayConfiguration", "minimumProgressToDoneButton": 2})"),
         "_Configuration/GameplayConfiguration.json: /minimumProgressToDoneButton: must be from 0 to 1, "
         "found 2"},
        {contentWith("vfx/subtask_done.json", R"({"name": "Sparks", "components": [{"type": "Sparkler"}]})"),
         "vfx/subtask_done.json: /components/0/type: unknown component type 'Sparkler'"},
        {contentWith("_Configuration", ""), "_Configuration/: /: the content folder " +
                                                (scratch / "content6") + " has no _Configuration folder"},
        // Reached only mid-level, and checked without building anything.
        {contentWith("vfx/ragdoll_hit.json",
                     R"({"name": "Hit", "components": [{"type": "FollowGO", "followGO": "Target"}]})"),
         "vfx/ragdoll_hit.json: /components/0/followGO: path 'Target' resolves to no object"},
        {contentWith("props/bottle.json", R"({"name": "Bottle", "transform": {"scale": [1, 0, 1]}})"),
         "props/bottle.json: /transform/scale/1: a scale of 0 flattens the object"},
    };
    // By now all copies exist, since the array was filled before the loop. The cases share one
    // data folder because each is meant to be refused for its content alone.
    for (const Case& c : cases) {
        const RunResult run = RunTidyplot(
            "--headless --frames 2 --content " + c.content + " --data-dir " + (scratch / "data"), scratch);
        EXPECT_EQ(run.status, 2) << c.expected;
        EXPECT_EQ(run.stderrText, "tidyplot: " + c.expected + "\n");
    }

    // A file in the configuration folder that is none of the six assets is not read.
    const std::string extra = contentWith("_Configuration/notes.json", "these are notes, not JSON");
    // The text is not valid JSON, so a run that tried to parse the file would fail. This is also
    // the only run in the test that must succeed, which shows that a copied content folder is
    // playable and the failures above come from the changed file.
    const RunResult run = RunTidyplot(
        "--headless --frames 2 --content " + extra + " --data-dir " + (scratch / "data"), scratch);
    EXPECT_EQ(run.status, 0) << run.stderrText;
}

// Time and text are kept together so that a position found by comparing the texts can be used to
// look up when that broadcast happened.
struct TraceEvent {
    double rt;
    std::string text;  // "Name(arg, arg)"
};

// The trace's broadcasts whose names are listed, as "Name(arg, arg)" with their real time.
std::vector<TraceEvent> Broadcasts(const std::string& tracePath, const std::vector<std::string>& names) {
    std::vector<TraceEvent> kept;
    // The kept events stay in trace order, with unlisted names dropped. An index into the result
    // therefore depends on the list of names passed in: adding a name shifts the positions that a
    // caller uses.
    for (const auto& e : ReadJsonLines(tracePath)) {
        if (!e.contains("event")) continue;
        const std::string name = e["event"];
        if (std::find(names.begin(), names.end(), name) == names.end()) continue;
        kept.push_back({e["rt"].get<double>(), testing_support::EventText(name, e["args"])});
    }
    return kept;
}

// Replays a fixed script from an empty data folder and checks the result four ways: the order of
// broadcasts, the gaps between them, the saved level and the analytics lines.
TEST(TidyplotCli, AScriptOfTapsAndDebugLinesPlaysTwoLevelsThroughTheLevelCycle) {
    testing_support::TempFolder scratch;
    const std::string data = scratch / "data";
    const std::string trace = scratch / "trace.jsonl";
    const RunResult run = RunTidyplot("--headless --data-dir " + data + " --trace " + trace + " --script " +
                                          std::string(TIDY_TESTS_DIR) + "/app/fixtures/two_levels.jsonl",
                                      scratch);
    ASSERT_EQ(run.status, 0) << run.stderrText;

    const auto events = Broadcasts(
        trace, {"PreGameStateChange", "OnPlotViewTransitionStart", "ChangeCamera", "OnPlotViewTransitionDone",
                "OnMinigameTaskStart", "OnToolChanged", "OnMinigameTaskDone"});
    // The texts run parallel to the events, so index i means the same broadcast in both.
    std::vector<std::string> texts;
    for (const auto& e : events) texts.push_back(e.text);
    // Builds the subtask text as the trace prints it, with True and False capitalised; the same
    // subtask appears with False when it starts and True when it is done.
    const auto subtask = [](const std::string& kind, bool done) {
        return "SubtaskGUIIdentifier: " + kind + (done ? " isDone: True" : " isDone: False");
    };
    // The positions in this list matter, as the timing checks below use them as indices. It covers
    // the first level and goes on to the first subtask of the second, so the handover between
    // levels is included.
    const std::vector<std::string> firstLevel = {
        "PreGameStateChange(Menu, Menu)",
        "PreGameStateChange(PreGameplay, Menu)",
        "PreGameStateChange(Gameplay, Menu)",
        "OnPlotViewTransitionStart()",
        "ChangeCamera(PlotCamera, 0.5)",
        "OnPlotViewTransitionDone()",
        "OnMinigameTaskStart(" + subtask("GarbageRemoval 0 Garbage_0", false) + ")",
        "ChangeCamera(SubtaskCamera, 0.5)",
        "OnToolChanged(LeafBlower)",
        "OnMinigameTaskDone(" + subtask("GarbageRemoval 0 Garbage_0", true) + ")",
        "OnPlotViewTransitionStart()",
        "ChangeCamera(PlotCamera, 0.5)",
        "OnPlotViewTransitionDone()",
        "OnMinigameTaskStart(" + subtask("PoolCleaning 0 Pool", false) + ")",
        "ChangeCamera(SubtaskCamera, 0.5)",
        "OnToolChanged(PoolSponge)",
        "OnMinigameTaskDone(" + subtask("PoolCleaning 0 Pool", true) + ")",
        "OnPlotViewTransitionStart()",
        "ChangeCamera(PlotCamera, 0.5)",
        "PreGameStateChange(PostGameplay, Gameplay)",
        "OnPlotViewTransitionDone()",
        "PreGameStateChange(Menu, PostGameplay)",
        "PreGameStateChange(PreGameplay, PostGameplay)",
        "PreGameStateChange(Gameplay, Menu)",
        "OnPlotViewTransitionStart()",
        "ChangeCamera(PlotCamera, 0.5)",
        "OnPlotViewTransitionDone()",
        "OnMinigameTaskStart(" + subtask("CarRemoval 0 Driveway", false) + ")",
    };
    // This has to stop the test and not merely record a failure: with a shorter trace the iterator
    // below would run past the end, and so would the indexed timing checks.
    ASSERT_GE(texts.size(), firstLevel.size());
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + static_cast<long>(firstLevel.size())),
              firstLevel);

    // The timings of the cycle, on real time: the plot view settles 0.7 s after it starts, it
    // returns 1 s after a finished subtask, and the level ends 1 s after the last one.
    const auto at = [&](std::size_t i) { return events[i].rt; };
    // Indices refer to the list above: 3 and 5 are the first view transition's start and end, 9 is
    // the first subtask done, 10 and 12 the next transition, 16 the second subtask done and 19 the
    // change to PostGameplay. The tolerance is one millisecond.
    EXPECT_NEAR(at(5) - at(3), 0.7, 1e-3);
    EXPECT_NEAR(at(10) - at(9), 1.0, 1e-3);
    EXPECT_NEAR(at(12) - at(10), 0.7, 1e-3);
    EXPECT_NEAR(at(19) - at(16), 1.0, 1e-3);

    // Both levels won: the second level's five subtasks ran, the record holds Level 2 and the
    // analytics file one start and one completion per played level.
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.rfind("OnMinigameTaskDone(", 0) == 0; }),
              7);
    // The run began without a save, so the stored level equals the number of wins.
    EXPECT_EQ(SavedRecord(data)["Level"], 2);
    std::vector<std::string> progressions;
    // dump writes the array without spaces, so the only blanks in the expected text are those
    // inside the strings. A level starts under one number and completes under the next: level_0 is
    // completed as level_1. The last line is the start of the level after the second win.
    for (const auto& line : ReadJsonLines(data + "/analytics.jsonl")) {
        progressions.push_back(line["status"].get<std::string>() + " " + line["progression"].dump());
    }
    EXPECT_EQ(progressions,
              (std::vector<std::string>{
                  R"(Start ["game"])", R"(Start ["game","level_0"])",
                  R"(Complete ["game","level_1"," Coins: 1"])", R"(Start ["game","level_1"])",
                  R"(Complete ["game","level_2"," Coins: 1"])", R"(Start ["game","level_2"])"}));
}

// Twelve wins on a list of ten need the level lookup to wrap around, while the saved level must
// keep counting: it ends at 12, not at 2.
TEST(TidyplotCli, AutoplayWinsTwelveLevelsInARowAcrossTheEndOfTheList) {
    // The list holds ten levels: the eleventh and twelfth are its first two again.
    testing_support::TempFolder scratch;
    const std::string data = scratch / "data";
    const RunResult run = RunTidyplot("--headless --autoplay --levels 12 --data-dir " + data, scratch);
    ASSERT_EQ(run.status, 0) << run.stderrText;
    EXPECT_EQ(SavedRecord(data)["Level"], 12);
    int starts = 0;
    int completions = 0;
    for (const auto& line : ReadJsonLines(data + "/analytics.jsonl")) {
        // The opening line has only "game" in its progression, so its size is 1 and it is not
        // counted as a level.
        if (line["progression"].size() < 2) continue;  // the start of play
        (line["status"] == "Start" ? starts : completions) += 1;
    }
    EXPECT_EQ(starts, 12);
    EXPECT_EQ(completions, 12);
}

// Each run gets its own data folder, because a second run in the first one's folder would begin
// from the save it left and play other levels. The seed is the same for both, so whatever still
// differs comes from the simulation or the trace itself.
TEST(TidyplotCli, TwoRunsOfTheSameScriptAndSeedWithBodiesInPlayTraceAlike) {
    // The plots' garbage, hot items and props are physics bodies: they settle while the level
    // is played, and nothing of that may differ between two runs.
    testing_support::TempFolder scratch;
    std::string traces[2];
    for (int run = 0; run < 2; ++run) {
        const std::string trace = scratch / ("trace_" + std::to_string(run) + ".jsonl");
        const RunResult result = RunTidyplot(
            "--headless --seed 7 --data-dir " + (scratch / ("data_" + std::to_string(run))) + " --trace " +
                trace + " --script " + std::string(TIDY_TESTS_DIR) + "/app/fixtures/two_levels.jsonl",
            scratch);
        // A failed run stops the test here, since comparing the traces of two broken runs would
        // prove nothing.
        ASSERT_EQ(result.status, 0) << result.stderrText;
        traces[run] = eng::ReadTextFile(trace).value();
    }
    // Two empty traces would also be equal, so the size is checked before the comparison.
    EXPECT_GT(traces[0].size(), 1000u);
    EXPECT_EQ(traces[0], traces[1]);
}

// Lets the autoplay player win ten levels while recording its input, then feeds the recording back
// as a script. Equal traces show that the recording holds everything that influenced play, as long
// as the seed is the same.
TEST(TidyplotCli, AutoplayWinsTenLevelsWithThePointerAloneAndItsRecordingReplaysToTheSameTrace) {
    testing_support::TempFolder scratch;
    const std::string played = scratch / "played.jsonl";
    const std::string replayed = scratch / "replayed.jsonl";
    const std::string record = scratch / "record.jsonl";
    const std::string out = scratch / "stdout.txt";
    // The command is built by hand because RunTidyplot throws stdout away, and here the level
    // lines printed there are needed.
    const std::string command =
        std::string(TIDYPLOT_EXE) + " --headless --autoplay --levels 10 --seed 3 --data-dir " +
        (scratch / "data_0") + " --trace " + played + " --record " + record + " >" + out;
    ASSERT_EQ(std::system(command.c_str()), 0);

    // Ten level lines, each won with at least two stars.
    const std::string lines = eng::ReadTextFile(out).value();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 10) << lines;
    // The groups are the plot's name, free text and a single digit of stars. The dot does not
    // match a line break, so a match cannot stretch over two levels.
    const std::regex levelLine(R"(level \d+: (\w+) \| (.*) \| (\d) stars \|)");
    std::set<std::string> plots;
    for (auto it = std::sregex_iterator(lines.begin(), lines.end(), levelLine); it != std::sregex_iterator();
         ++it) {
        plots.insert((*it)[1]);
        EXPECT_GE(std::stoi((*it)[3]), 2) << (*it)[0];
    }
    // This also catches a change in the printed format: if the pattern matched nothing, the loop
    // above would check no stars at all and the set would be empty.
    EXPECT_EQ(plots.size(), 10u) << "ten different plots, not the same five twice: " << lines;

    // Every minigame was played through the pointer: all five kinds were done, and the recording
    // holds pointer events and taps but not a single debug command.
    std::map<std::string, int> done;
    // The kind is searched for in the dumped arguments, and the result of the search, 0 or 1, is
    // added to its count. A kind that was never done still ends up with a count of 0 and fails the
    // check below.
    for (const auto& e : ReadJsonLines(played)) {
        if (!e.contains("event") || e["event"] != "OnMinigameTaskDone") continue;
        const std::string args = e["args"].dump();
        for (const char* kind : {"GarbageRemoval", "PoolCleaning", "CarRemoval", "Drunks", "HotItem"})
            done[kind] += args.find(kind) != std::string::npos;
    }
    for (const char* kind : {"GarbageRemoval", "PoolCleaning", "CarRemoval", "Drunks", "HotItem"})
        EXPECT_GE(done[kind], 3) << kind;
    // Counting the moves guards the debug check as well, since an empty recording would contain no
    // debug line either.
    std::size_t moves = 0;
    for (const auto& line : ReadJsonLines(record)) {
        moves += line.contains("pointer") && line["pointer"] == "move";
        EXPECT_FALSE(line.contains("debug")) << line;
    }
    EXPECT_GT(moves, 2000u) << "the tools were steered by pointer moves";

    // The recording replayed without the autoplay player: the same trace, byte for byte.
    const RunResult replay = RunTidyplot("--headless --seed 3 --data-dir " + (scratch / "data_1") +
                                             " --trace " + replayed + " --script " + record,
                                         scratch);
    // The replay is given neither --autoplay nor --levels, so equal traces also mean that the
    // script alone brings the run to its end at the same point.
    ASSERT_EQ(replay.status, 0) << replay.stderrText;
    EXPECT_EQ(eng::ReadTextFile(played).value(), eng::ReadTextFile(replayed).value());
    // The replay had its own empty data folder, so reaching level 10 comes from its own wins and
    // not from the first run's save.
    EXPECT_EQ(SavedRecord(scratch / "data_1")["Level"], 10);

    // A script's taps and debug lines, recorded and replayed, trace alike too.
    const std::string fixture = std::string(TIDY_TESTS_DIR) + "/app/fixtures/two_levels.jsonl";
    const std::string rerecord = scratch / "rerecord.jsonl";
    // No seed is given to this run or the next, so both use the default. They overwrite the
    // earlier trace files, which have been compared by now.
    ASSERT_EQ(RunTidyplot("--headless --data-dir " + (scratch / "data_2") + " --trace " + played +
                              " --script " + fixture + " --record " + rerecord,
                          scratch)
                  .status,
              0);
    // The script is now the recording of the previous run and not the fixture, so anything lost
    // while recording taps or debug lines would show as a difference in the traces.
    ASSERT_EQ(RunTidyplot("--headless --data-dir " + (scratch / "data_3") + " --trace " + replayed +
                              " --script " + rerecord,
                          scratch)
                  .status,
              0);
    EXPECT_EQ(eng::ReadTextFile(played).value(), eng::ReadTextFile(replayed).value());
}

// The files a run writes: a write that fails ends the run with one line and status 1, a FIFO
// without a reader and one file named twice are refused before play.
TEST(TidyplotCli, OutputFilesThatCannotBeWrittenAreOneLineAndANonZeroStatus) {
    testing_support::TempFolder scratch;
    const std::string data = scratch / "data";
    const std::string fifo = scratch / "fifo";
    // Nothing in the test opens the pipe for reading. A plain open for writing would then wait for
    // a reader without end, so the program has to detect this case or the test would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string same = scratch / "same.jsonl";
    struct Case {
        std::string args;
        int status;
        std::string expected;
    };
    // /dev/full can be opened but fails each write as if the disk were full, so the error comes
    // after the start and ends with 1, while the others are refused with 2. In the last case the
    // two names differ as text, "same.jsonl" and "./same.jsonl", so comparing strings is not
    // enough; the message repeats the spelling given to --record.
    const Case cases[] = {
        {"--trace /dev/full", 1, "tidyplot: --trace: cannot write '/dev/full': No space left on device"},
        {"--record /dev/full", 1, "tidyplot: --record: cannot write '/dev/full': No space left on device"},
        {"--record " + fifo, 2, "tidyplot: --record: cannot write '" + fifo + "': a FIFO that nobody reads"},
        {"--trace " + fifo, 2, "tidyplot: --trace: cannot write '" + fifo + "': a FIFO that nobody reads"},
        {"--trace " + same + " --record " + (scratch / "./same.jsonl"), 2,
         "tidyplot: --trace and --record name the same file '" + (scratch / "./same.jsonl") + "'"},
    };
    for (const Case& c : cases) {
        // The data folder is valid in every case, which leaves the trace or record option as the
        // only reason to fail.
        const RunResult run =
            RunTidyplot("--headless --frames 30 --data-dir " + data + " " + c.args, scratch);
        EXPECT_EQ(run.status, c.status) << c.args;
        EXPECT_EQ(run.stderrText, c.expected + "\n") << c.args;
    }
    // The refused pair left the file as it was.
    EXPECT_FALSE(std::filesystem::exists(same) && std::filesystem::file_size(same) > 0);
}

// Covers three limits of a script: a file that opens but cannot be read, one that is too large,
// and a frame number at the top of its range.
TEST(TidyplotCli, ScriptsThatCannotBeReadOrReachTheLastFrameAreHandled) {
    testing_support::TempFolder scratch;
    const std::string data = scratch / "data";
    // A file of the kernel's that refuses reads.
    RunResult run = RunTidyplot("--headless --data-dir " + data + " --script /proc/self/mem", scratch);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.stderrText, "tidyplot: /proc/self/mem: cannot read the script file\n");

    // Bigger than a script may be: refused before it is read (a sparse file, no disk used).
    const std::string huge = scratch / "huge.jsonl";
    scratch.Write("huge.jsonl", "{\"frame\": 1, \"key\": \"Escape\"}\n");
    // Extends the valid line to 104857600 bytes, above the limit of 67108864. The message must
    // name the size; reading the file first would meet the zero bytes after the first line and
    // could report those instead.
    std::filesystem::resize_file(huge, 100u * 1024 * 1024);
    run = RunTidyplot("--headless --data-dir " + data + " --script " + huge, scratch);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.stderrText, "tidyplot: " + huge + ": the script is larger than 67108864 bytes\n");

    // A line at the last frame there is: the run's end is worked out without overflowing.
    scratch.Write("last.jsonl", "{\"frame\": 9223372036854775807, \"key\": \"Escape\"}\n");
    // The frame is the largest signed 64-bit value, so adding even 1 to it to find the end would
    // overflow. With --frames 3 the run stops long before that line is due and counts as a
    // success.
    run = RunTidyplot("--headless --frames 3 --data-dir " + data + " --script " + (scratch / "last.jsonl"),
                      scratch);
    EXPECT_EQ(run.status, 0) << run.stderrText;
}

// Each haptic request is a trace line, whichever back end is installed; with the player's
// switch off there is none.
TEST(TidyplotCli, HapticRequestsAreTraceLinesUnlessThePlayerSwitchedThemOff) {
    testing_support::TempFolder scratch;
    // Plays one level and returns its haptic lines. The trace file is the same for both calls, so
    // the lines are copied out before the next run overwrites it.
    const auto hapticsOf = [&](const std::string& data) {
        const std::string trace = scratch / "trace.jsonl";
        const RunResult run =
            RunTidyplot("--headless --autoplay --levels 1 --data-dir " + data + " --trace " + trace, scratch);
        // A fatal gtest assertion returns without a value and would not compile in a lambda that
        // returns a vector, so this check only records the failure.
        EXPECT_EQ(run.status, 0) << run.stderrText;
        std::vector<nlohmann::json> haptics;
        for (const auto& line : ReadJsonLines(trace)) {
            if (line.contains("haptic")) haptics.push_back(line);
        }
        return haptics;
    };
    const std::vector<nlohmann::json> on = hapticsOf(scratch / "on");
    // The list must not be empty for two reasons: front() is used below, and the empty result
    // expected at the end means something only if the same play does request haptics when they are
    // on.
    ASSERT_FALSE(on.empty());
    std::set<std::string> kinds;
    for (const auto& line : on) {
        EXPECT_TRUE(line.contains("frame") && line.contains("t") && line.contains("rt")) << line.dump();
        kinds.insert(line["haptic"].get<std::string>());
    }
    EXPECT_TRUE(kinds.count("LightImpact") == 1 || kinds.count("Continuous") == 1) << on.front().dump();

    // The same start with haptics off in the save.
    const std::string off = scratch / "off";
    // The save is written before the program has run with this folder, so the test has to create
    // the folder itself.
    std::filesystem::create_directories(off);
    eng::WriteTextFileAtomic(
        off + "/qfpp",
        Encryptor::EncryptBase64(
            R"({"Level":0,"globalLevelDoneCount":0,"tutorialDone":false,"coins":0,"musicOn":true,)"
            R"("sfxOn":true,"hapticOn":false,"appQuitTime":0,"finishedTutorials":0})"));
    // The run itself must still succeed, which the lambda checks, so an empty result means that
    // the level was played without a request and not that nothing ran.
    EXPECT_TRUE(hapticsOf(off).empty());
}

}  // namespace
