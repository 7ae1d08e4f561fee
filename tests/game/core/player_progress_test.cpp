/*
 * Checks the Base64 codec, the reading and writing of the player's save file, the calendar date
 * type, coin arithmetic and the local clock. A record travels as ordered JSON, then Base64 text,
 * then one file in the data folder, and the tests compare each of these stages byte for byte. The
 * save tests share process-wide state, the application's data folder and the helper's save path,
 * so their fixture points both at a new temporary folder before a test and resets the path
 * afterwards. Many tests walk a table of cases and undo the files of one case before the next
 * begins.
 */
#include "game/core/player_progress.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/file_system.h"
#include "game/core/encryptor.h"
#include "game/core/player_progress_helper.h"
#include "support/log_capture.h"

// Readable failure messages: the record as its save-file JSON plus the derived date.
void PrintTo(const PlayerProgress& progress, std::ostream* out) {
    *out << nlohmann::ordered_json(progress).dump() << " appQuitDateTime "
         << progress.appQuitDateTime.ToString();
}

namespace {

namespace fs = std::filesystem;

// The exact text expected for a default-constructed record. Key order, the missing spaces and the
// 0.0 of the double all count, because the tests compare bytes and not parsed values.
constexpr char kFreshJson[] =
    R"({"Level":0,"globalLevelDoneCount":0,"tutorialDone":false,"coins":0,"musicOn":true,"sfxOn":true,)"
    R"("hapticOn":true,"appQuitTime":0.0,"finishedTutorials":0})";
// kFreshJson in Base64, worked out with another encoder.
constexpr char kFreshFile[] =
    "eyJMZXZlbCI6MCwiZ2xvYmFsTGV2ZWxEb25lQ291bnQiOjAsInR1dG9yaWFsRG9uZSI6ZmFsc2UsImNvaW5zIjowLCJtdXNpY09uIjp0"
    "cnVlLCJzZnhPbiI6dHJ1ZSwiaGFwdGljT24iOnRydWUsImFwcFF1aXRUaW1lIjowLjAsImZpbmlzaGVkVHV0b3JpYWxzIjowfQ==";

// Minutes from 0001-01-01 00:00 to 1970-01-01 00:00.
constexpr double kUnixEpochMinutes = 719162.0 * 1440;

// ---- Base64 ----

TEST(EncryptorTest, EncodesAndDecodesTheStandardAlphabet) {
    struct Case {
        std::string plain;
        std::string encoded;
    };
    // The lengths run through every remainder of three. "f" is 01100110, which splits into 011001
    // (25, "Z") and 10 padded with zeros to 100000 (32, "g"), and two "=" then fill the group of
    // four.
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xfb\xff\xbf", "+/+/"},  // the last two digits of the alphabet
        {"\xc3\xa9", "w6k="},      // UTF-8 text goes through as its bytes
        {std::string("\0\0", 2), "AAA="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoded);
        EXPECT_EQ(Encryptor::EncryptBase64(c.plain), c.encoded);
        EXPECT_EQ(Encryptor::DecryptBase64(c.encoded), c.plain);
    }
}

// The encoded size is rounded up to whole groups by integer division: 4 bytes give (4 + 2) / 3 * 4
// = 8 characters, and 0 bytes give 2 / 3 * 4 = 0.
TEST(EncryptorTest, RoundTripsEveryByteAtEveryLength) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    for (std::size_t length = 0; length <= bytes.size(); ++length) {
        // Takes the tail of the byte list, so short inputs consist of the high values: length 1 is
        // just 0xFF. Those would go wrong first if the codec treated char as signed. Only length
        // 256 includes the byte 0.
        const std::string plain = bytes.substr(bytes.size() - length);
        const std::string encoded = Encryptor::EncryptBase64(plain);
        ASSERT_EQ(encoded.size(), (length + 2) / 3 * 4);
        ASSERT_EQ(Encryptor::DecryptBase64(encoded), plain) << "length " << length;
    }
}

TEST(EncryptorTest, SkipsWhitespaceAndLineBreaksAsCommonDecodersDo) {
    // 120 bytes encode to 160 characters, so the first break falls after 19 whole groups (76
    // characters) and the other 84 follow on the second line.
    const std::string wrapped76 = [] {
        const std::string encoded = Encryptor::EncryptBase64(std::string(120, 'x'));
        return encoded.substr(0, 76) + "\r\n" + encoded.substr(76) + "\r\n";
    }();
    const std::pair<std::string, std::string> cases[] = {
        {"Zm9v\n", "foo"},         // a text editor's last line break
        {"Zm9v\r\n", "foo"},       // CRLF
        {" \tZm9v \n", "foo"},     // surrounding blanks
        {"Zm9v\nYmFy", "foobar"},  // a break between groups
        {"Zm\n9v", "foo"},         // a break inside a group
        {wrapped76, std::string(120, 'x')},
    };
    for (const auto& [text, plain] : cases) {
        EXPECT_EQ(Encryptor::DecryptBase64(text), plain) << '"' << text << '"';
    }
}

TEST(EncryptorTest, RefusesTextThatIsNotBase64) {
    // The row with the NUL byte passes its length, since a std::string built from the bare literal
    // would stop at the NUL and test "Zg" instead.
    const std::string cases[] = {
        "abc",                    // not a multiple of four
        "Zm9vY",                  // five characters
        "Zm9\n",                  // three characters and a line break
        "Zm 9",                   // whitespace does not count as a character
        "Zm-_",                   // the URL-safe alphabet
        "\xc3\xa9Zg",             // bytes above 127
        std::string("Zg\0=", 4),  // a NUL byte
        "Z=9v",                   // padding inside a group
        "=m9v",                   // padding first
        "Z===",                   // three padding characters
        "====",                   // padding only
        "Zg==Zm9v",               // padding before the last group
        "Zm9v====",               // a group of padding only
    };
    for (const std::string& text : cases) {
        // Refusal is reported by an empty result and not by an exception, so even text whose first
        // group is valid, such as "Zg==Zm9v", must yield nothing of it.
        EXPECT_EQ(Encryptor::DecryptBase64(text), "") << '"' << text << '"';
    }
}

// ---- The save file ----

// Each test gets a data folder of its own, removed afterwards.
class SaveFileTest : public ::testing::Test {
protected:
    // mkdtemp overwrites the six X characters in place, which is why it gets the string's own
    // buffer and why the pattern holds the real folder name afterwards. The path is reset after
    // the folder is set, so that the helper works out its path from the new folder.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tidyplot-save-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        eng::Application::SetDataFolder(folder_);
        PlayerProgressHelper::ResetSaveFilePathForTests();
    }
    void TearDown() override {
        PlayerProgressHelper::ResetSaveFilePathForTests();
        fs::remove_all(folder_);
    }

    // Spells out the expected path without asking the helper. The first save test checks that the
    // helper arrives at the same one.
    std::string SavePath() const { return folder_ + "/qfpp"; }
    // The fallback text contains characters outside the Base64 alphabet, so a missing file can
    // never equal an expected save, and the failure message shows what happened.
    std::string FileText() const { return eng::ReadTextFile(SavePath()).value_or("<no file>"); }

    std::string folder_;
};

// One captured log message. The text is held by value because the sink receives it only by
// reference.
struct LogLine {
    eng::LogLevel level;
    std::string text;
};

TEST_F(SaveFileTest, FirstStartWritesTheFreshRecordAtOnce) {
    ASSERT_EQ(PlayerProgressHelper::SaveFilePath(), SavePath());

    // Nothing here calls a save, so the file compared below can only come from the read itself.
    EXPECT_EQ(PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>(), PlayerProgress{});
    EXPECT_EQ(FileText(), kFreshFile);
    EXPECT_EQ(Encryptor::DecryptBase64(FileText()), kFreshJson);
}

TEST_F(SaveFileTest, FullRecordRoundTrips) {
    // Every stored field gets a value other than its default, and the two integers sit at the
    // opposite ends of the 32-bit range. A field that was not written or not read would therefore
    // show up in the comparison.
    PlayerProgress saved;
    saved.Level = std::numeric_limits<std::int32_t>::max();
    saved.globalLevelDoneCount = 12;
    saved.tutorialDone = true;
    saved.coins = std::numeric_limits<std::int32_t>::min();
    saved.musicOn = false;
    saved.sfxOn = false;
    saved.hapticOn = false;
    // 739250 * 1440 + 1439 is 1064521439 whole minutes, and 30.5 / 60 adds 0.508333..., which
    // gives the 1064521439.5083333 expected in the JSON below.
    saved.appQuitTime = 739250.0 * 1440 + 1439 + 30.5 / 60;  // 2024-12-31 23:59:30.500
    saved.appQuitDateTime = LocalDateTime::FromMinutes(5);   // derived, so not written
    saved.finishedTutorials = 3;
    PlayerProgressHelper::SavePlayerProgress(&saved);

    EXPECT_EQ(Encryptor::DecryptBase64(FileText()),
              R"({"Level":2147483647,"globalLevelDoneCount":12,"tutorialDone":true,"coins":-2147483648,)"
              R"("musicOn":false,"sfxOn":false,"hapticOn":false,"appQuitTime":1064521439.5083333,)"
              R"("finishedTutorials":3})");

    // Saving nothing leaves the file as it is.
    PlayerProgressHelper::SavePlayerProgress<PlayerProgress>(nullptr);

    PlayerProgress loaded = PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
    // Reading leaves the derived date at its default; FillData is the call that computes it.
    EXPECT_EQ(loaded.appQuitDateTime, LocalDateTime{});
    // Copies the date over so that the whole-record comparison depends on the stored fields alone.
    loaded.appQuitDateTime = saved.appQuitDateTime;
    EXPECT_EQ(loaded, saved);  // appQuitTime to the last bit
}

TEST_F(SaveFileTest, UnusableFileGivesAFreshRecordWrittenAtOnce) {
    struct Case {
        const char* label;
        // Tells a missing file from an empty one. Both count as a plain first start and give no
        // warning.
        std::optional<std::string> fileText;  // nullopt: no file
        bool warns;                           // Base64 of something that is not a record
    };
    const auto encoded = [](const char* json) { return Encryptor::EncryptBase64(json); };
    // The type mismatches are refused and not converted: 1.5 is not cut to 1, and true is not
    // taken as 1. 2147483648 is one more than the largest 32-bit integer, so it must not wrap to a
    // negative level. Two rows put a valid Level of 7 before the bad field, to show that a partly
    // read record is dropped whole.
    const Case cases[] = {
        {"no file", std::nullopt, false},
        {"empty file", "", false},
        {"not Base64", "abc", true},
        {"broken JSON", encoded(R"({"Level":3,)"), true},
        {"not JSON", encoded("Level 3"), true},
        {"not an object", encoded("[3]"), true},
        {"text for an integer", encoded(R"({"Level":"3"})"), true},
        {"fraction for an integer", encoded(R"({"Level":7,"coins":1.5})"), true},
        {"integer beyond 32 bits", encoded(R"({"Level":2147483648})"), true},
        {"flag for an integer", encoded(R"({"Level":7,"coins":true})"), true},
        {"number for a flag", encoded(R"({"musicOn":0})"), true},
        {"text for the quit time", encoded(R"({"appQuitTime":"noon"})"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The case before has left a freshly written save here, so without this removal only the
        // first row could test a missing file.
        eng::RemoveFile(SavePath());
        if (c.fileText) {
            eng::WriteTextFileAtomic(SavePath(), *c.fileText);
        }

        // Declared before the sink so that it is destroyed after it; the sink's lambda writes into
        // this vector by reference.
        std::vector<LogLine> lines;
        const eng::ScopedLogSink sink([&](eng::LogLevel level, const std::string& text) {
            lines.push_back({level, text});
        });
        // Nothing of a half-read record may leak into the fresh one (Level 7 above).
        EXPECT_EQ(PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>(), PlayerProgress{});
        EXPECT_EQ(FileText(), kFreshFile);

        // A fatal assertion, because the checks below index the first line and must not run on an
        // empty vector.
        ASSERT_EQ(lines.size(), c.warns ? 1u : 0u);
        if (c.warns) {
            // The unusable file is kept beside the fresh one, and the line says where.
            EXPECT_EQ(lines[0].level, eng::LogLevel::Warning);
            EXPECT_NE(lines[0].text.find(SavePath()), std::string::npos) << lines[0].text;
            EXPECT_NE(lines[0].text.find("kept as " + SavePath() + ".bad"), std::string::npos)
                << lines[0].text;
            // Compares two optionals, so it holds only if the copy exists and has exactly the
            // bytes that were put in the save file.
            EXPECT_EQ(eng::ReadTextFile(SavePath() + ".bad"), c.fileText);
        }
        // Without this a later case could pass on the copy left by an earlier one.
        eng::RemoveFile(SavePath() + ".bad");
    }
}

TEST_F(SaveFileTest, UnknownKeysAndAStaleDateAreIgnored) {
    // Holds a key the record does not have ("boosters") and a date that contradicts appQuitTime.
    // Neither may cause a warning, a rewrite or a changed field.
    const std::string file = Encryptor::EncryptBase64(
        R"({"Level":7,"globalLevelDoneCount":9,"tutorialDone":true,"coins":40,"musicOn":true,"sfxOn":false,)"
        R"("hapticOn":false,"appQuitTime":60.5,"appQuitDateTime":"2020-05-05T10:00:00","finishedTutorials":2,)"
        R"("boosters":[1]})");
    eng::WriteTextFileAtomic(SavePath(), file);
    std::vector<LogLine> lines;
    const eng::ScopedLogSink sink([&](eng::LogLevel level, const std::string& text) {
        lines.push_back({level, text});
    });

    PlayerProgress progress = PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
    progress.FillData();  // the date comes from appQuitTime, not from the file's stale date

    // musicOn is not set here because the file's value, true, is also the default.
    PlayerProgress expected;
    expected.Level = 7;
    expected.globalLevelDoneCount = 9;
    expected.tutorialDone = true;
    expected.coins = 40;
    expected.sfxOn = false;
    expected.hapticOn = false;
    expected.appQuitTime = 60.5;
    expected.finishedTutorials = 2;
    // 60.5 minutes after the start of year 1 is 01:00:30 on 1 January.
    expected.appQuitDateTime = LocalDateTime::FromCalendar(1, 1, 1, 1, 0, 30);
    EXPECT_EQ(progress, expected);
    EXPECT_EQ(FileText(), file);  // a usable file is not rewritten
    EXPECT_TRUE(lines.empty());
}

// A record without a key the game always writes was damaged (one flipped bit renames a key):
// the rest of it is played on, the file is kept as qfpp.bad and one warning names the key.
TEST_F(SaveFileTest, ARecordLackingAKeyIsKeptAndPlayedOnFromTheRest) {
    struct Case {
        const char* json;
        const char* missing;
        PlayerProgress expected;
    };
    // Each expected record takes the default for the one missing key and the file's values for the
    // others. With "coins" missing, for example, coins stays 0 while Level is still 7.
    PlayerProgress noLevel;
    noLevel.coins = 40;
    noLevel.musicOn = false;
    PlayerProgress noCoins;
    noCoins.Level = 7;
    noCoins.musicOn = false;
    PlayerProgress noMusic;
    noMusic.Level = 7;
    noMusic.coins = 40;
    // The common end of all three records. Each case supplies the opening brace and a trailing
    // comma, so the joined text is valid JSON and the missing key is the only thing wrong with it.
    const char* const rest =
        R"("globalLevelDoneCount":0,"tutorialDone":false,"sfxOn":true,"hapticOn":true,"appQuitTime":0,)"
        R"("finishedTutorials":0})";
    // The match on key names is exact: "coins " with a trailing blank does not count as "coins".
    const Case cases[] = {
        {R"({"Kevel":7,"coins":40,"musicOn":false,)", "\"Level\"", noLevel},
        {R"({"Level":7,"coins ":40,"musicOn":false,)", "\"coins\"", noCoins},
        {R"({"Level":7,"coins":40,)", "\"musicOn\"", noMusic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const std::string file = Encryptor::EncryptBase64(std::string(c.json) + rest);
        eng::WriteTextFileAtomic(SavePath(), file);
        std::vector<LogLine> lines;
        const eng::ScopedLogSink sink([&](eng::LogLevel level, const std::string& text) {
            lines.push_back({level, text});
        });

        EXPECT_EQ(PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>(), c.expected);
        // Exactly one warning, and it must name the key in quotes. The count also shows that the
        // defaults filled in do not bring warnings of their own.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, eng::LogLevel::Warning);
        EXPECT_NE(lines[0].text.find(std::string("lacks ") + c.missing), std::string::npos) << lines[0].text;
        EXPECT_NE(lines[0].text.find("kept as " + SavePath() + ".bad"), std::string::npos) << lines[0].text;
        // The kept copy has the original text, damaged key included, and not the repaired record.
        EXPECT_EQ(eng::ReadTextFile(SavePath() + ".bad"), file);

        // The next save writes the whole record again.
        PlayerProgressHelper::SavePlayerProgress(&c.expected);
        EXPECT_EQ(PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>(), c.expected);
        // Still the single warning of the first read: the record just saved has every key, so
        // reading it again adds none.
        EXPECT_EQ(lines.size(), 1u);
        eng::RemoveFile(SavePath() + ".bad");
    }
}

// An unreadable save is handled differently from a damaged one: the game plays on with a fresh
// record in memory, writes nothing, makes no ".bad" copy and holds back saves until the obstacle
// is gone.
TEST_F(SaveFileTest, ASaveFileThatCannotBeReadIsNeverReplaced) {
    struct Case {
        const char* label;
        std::function<void()> make;  // puts something unreadable at the save's place
    };
    // Each row defeats a plain open-and-read in its own way. Opening a FIFO for reading blocks
    // until a writer appears, /dev/zero never reaches an end, a link to itself cannot be resolved,
    // and the last file is one byte over the limit.
    const Case cases[] = {
        {"a folder", [&] { fs::create_directory(SavePath()); }},
        {"a FIFO (the start must not hang)", [&] { ASSERT_EQ(::mkfifo(SavePath().c_str(), 0600), 0); }},
        {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", SavePath()); }},
        {"a link loop", [&] { fs::create_symlink(SavePath(), SavePath()); }},
        {"a file beyond the size limit",
         [&] {
             eng::WriteTextFileAtomic(SavePath(),
                                      std::string(PlayerProgressHelper::kMaxSaveFileBytes + 1, 'A'));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Removes a link itself and not its target, so the /dev/zero row leaves the device alone.
        fs::remove_all(SavePath());
        PlayerProgressHelper::ResetSaveFilePathForTests();
        c.make();
        // symlink_status does not follow links, so a link that had been replaced by a regular file
        // would show as a changed type.
        const auto before = fs::symlink_status(SavePath()).type();

        testing_support::LogCapture log;
        EXPECT_EQ(PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>(), PlayerProgress{});
        EXPECT_TRUE(PlayerProgressHelper::SavingBlocked());
        PlayerProgress won;
        won.Level = 1;
        // A blocked save must return without throwing, since play goes on after it.
        PlayerProgressHelper::SavePlayerProgress(&won);  // a win
        PlayerProgressHelper::SavePlayerProgress(&won);  // the quit
        EXPECT_EQ(fs::symlink_status(SavePath()).type(), before) << "the player's file stays";
        // One warning covers the read and both saves together, so a player who keeps winning does
        // not fill the log.
        ASSERT_EQ(log.Count(eng::LogLevel::Warning), 1) << "said once";
        EXPECT_TRUE(log.Contains("cannot be read")) << log.Count(eng::LogLevel::Warning);
        EXPECT_FALSE(fs::exists(SavePath() + ".bad"));

        // Once the file is gone, the next save moment writes.
        fs::remove_all(SavePath());
        // There is no reset before this save, so the helper has to look at the path again and lift
        // the block by itself.
        PlayerProgressHelper::SavePlayerProgress(&won);
        EXPECT_FALSE(PlayerProgressHelper::SavingBlocked());
        EXPECT_EQ(PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>().Level, 1);
    }

    // A data folder below a file cannot be written: the error reaches the caller with the path.
    eng::WriteTextFileAtomic(folder_ + "/file", "");
    // "file" is a regular file, so no folder can be created below it and the write has to fail.
    eng::Application::SetDataFolder(folder_ + "/file/data");
    PlayerProgressHelper::ResetSaveFilePathForTests();
    const PlayerProgress progress;
    // Uses try and catch and not EXPECT_THROW because the message is checked too: it must contain
    // the full path of the save.
    try {
        PlayerProgressHelper::SavePlayerProgress(&progress);
        ADD_FAILURE() << "saving into a folder below a file succeeded";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(folder_ + "/file/data/qfpp"), std::string::npos)
            << error.what();
    }
}

TEST_F(SaveFileTest, AFileAnEditorTouchedStillLoads) {
    PlayerProgress saved;
    saved.Level = 7;
    saved.coins = 40;
    // The ordered JSON type keeps the keys in the order they were added, as the save format needs.
    const nlohmann::ordered_json json = saved;
    const std::string line = Encryptor::EncryptBase64(json.dump());
    std::string wrapped;
    // substr shortens the last piece by itself, and each line, the last one included, ends with a
    // break.
    for (std::size_t i = 0; i < line.size(); i += 76) wrapped += line.substr(i, 76) + "\n";
    // The byte-order mark is three bytes outside the Base64 alphabet, so it has to be passed over
    // and not decoded.
    const std::pair<const char*, std::string> cases[] = {
        {"a trailing line break", line + "\n"},        {"CRLF", line + "\r\n"},
        {"lines of 76 characters", wrapped},           {"a byte-order mark", "\xEF\xBB\xBF" + line},
        {"surrounding blanks", "  " + line + " \t\n"},
    };
    for (const auto& [label, text] : cases) {
        SCOPED_TRACE(label);
        eng::WriteTextFileAtomic(SavePath(), text);
        testing_support::LogCapture log;
        EXPECT_EQ(PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>(), saved);
        EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
        EXPECT_EQ(FileText(), text) << "a usable file is not rewritten";
    }
}

// A save interrupted before its final step leaves a file named after the save plus ".tmp-" and a
// suffix. Reading must delete that file and still take the record from the real save.
TEST_F(SaveFileTest, ReadingClearsTheTemporaryFilesOfAKilledSave) {
    PlayerProgress saved;
    saved.Level = 4;
    PlayerProgressHelper::SavePlayerProgress(&saved);
    eng::WriteTextFileAtomic(SavePath() + ".tmp-Ab12Cd", "half a rec");
    EXPECT_EQ(PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>(), saved);
    EXPECT_FALSE(fs::exists(SavePath() + ".tmp-Ab12Cd"));
}

TEST_F(SaveFileTest, SaveThatFailsMidwayKeepsTheOldRecord) {
    PlayerProgress old;
    old.Level = 5;
    old.coins = 120;
    PlayerProgressHelper::SavePlayerProgress(&old);

    // Differs from the old record only in Level, so the comparison after the failed write tells
    // which of the two is on disk.
    PlayerProgress next = old;
    next.Level = 6;
    const nlohmann::ordered_json json = next;
    const std::string nextFile = Encryptor::EncryptBase64(json.dump());
    // Sets the failure at half the length of the new text, so the write has begun but cannot
    // finish. The old file survives only if the new text does not go straight into it.
    const eng::WriteFault fault{nextFile.size() / 2};
    EXPECT_THROW(eng::WriteTextFileAtomic(SavePath(), nextFile, &fault), std::runtime_error);

    EXPECT_EQ(PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>(), old);
    for (const auto& entry : fs::directory_iterator(folder_)) {
        EXPECT_EQ(entry.path().filename(), "qfpp") << "no temporary file is left";
    }
}

// ---- Dates and the record's operations ----

TEST(LocalDateTimeTest, CountsFromYearOneInTheGregorianCalendar) {
    struct Case {
        double minutes;
        const char* text;
        int year, month, day, hour, minute, second, millisecond;
    };
    // Each value is whole days times 1440, plus the minutes of the day, plus seconds / 60: 730178
    // * 1440 + 750 is day 730178 at 12:30. The leap-year rows matter most: 1600 and 2000 have a 29
    // February, while 1900 does not.
    const Case cases[] = {
        {0, "0001-01-01 00:00:00.000", 1, 1, 1, 0, 0, 0, 0},
        {0.5, "0001-01-01 00:00:30.000", 1, 1, 1, 0, 0, 30, 0},
        {584081.0 * 1440 + 1439 + 59.999 / 60, "1600-02-29 23:59:59.999", 1600, 2, 29, 23, 59, 59, 999},
        {693654.0 * 1440, "1900-03-01 00:00:00.000", 1900, 3, 1, 0, 0, 0, 0},  // 1900 has no 29 February
        {kUnixEpochMinutes, "1970-01-01 00:00:00.000", 1970, 1, 1, 0, 0, 0, 0},
        {730178.0 * 1440 + 750, "2000-02-29 12:30:00.000", 2000, 2, 29, 12, 30, 0, 0},
        {739250.0 * 1440 + 1439 + 30.5 / 60, "2024-12-31 23:59:30.500", 2024, 12, 31, 23, 59, 30, 500},
        {3652058.0 * 1440 + 1439 + 59.999 / 60, "9999-12-31 23:59:59.999", 9999, 12, 31, 23, 59, 59, 999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const LocalDateTime date = LocalDateTime::FromMinutes(c.minutes);
        // 59.999 / 60 has no exact binary form and may land just below the millisecond meant, so
        // cutting off instead of rounding could print .998.
        EXPECT_EQ(date.ToString(), c.text);
        EXPECT_EQ(date, LocalDateTime::FromCalendar(c.year, c.month, c.day, c.hour, c.minute, c.second,
                                                    c.millisecond));
        // Allows a few units in the last place. Even in year 9999 one such unit is only about 57
        // microseconds, well under the millisecond the date keeps.
        EXPECT_DOUBLE_EQ(date.TotalMinutes(), c.minutes);
    }
}

TEST(LocalDateTimeTest, ClampsMinutesOutsideTheCalendar) {
    // NaN belongs here because every ordered comparison with it is false: a clamp that only asks
    // "below zero?" would let it through.
    const double first[] = {-1.0, -std::numeric_limits<double>::infinity(), std::nan("")};
    for (const double minutes : first) {
        EXPECT_EQ(LocalDateTime::FromMinutes(minutes).ToString(), "0001-01-01 00:00:00.000") << minutes;
    }
    // These must be limited while still doubles, since converting a value out of range to an
    // integer is undefined in C++.
    const double last[] = {1e300, std::numeric_limits<double>::infinity()};
    for (const double minutes : last) {
        EXPECT_EQ(LocalDateTime::FromMinutes(minutes).ToString(), "9999-12-31 23:59:59.999") << minutes;
    }
}

TEST(PlayerProgressTest, AddCoinsWrapsInsteadOfOverflowing) {
    PlayerProgress progress;
    progress.AddCoins(25);
    progress.AddCoins(-40);
    EXPECT_EQ(progress.coins, -15);
    // The largest value plus 1 must come out as -2147483648. Plain signed addition would be
    // undefined here, so the wrap has to be done on purpose. A negative balance is allowed, as 25
    // - 40 = -15 shows.
    progress.coins = std::numeric_limits<std::int32_t>::max();
    progress.AddCoins(1);
    EXPECT_EQ(progress.coins, std::numeric_limits<std::int32_t>::min());
}

// Sets the process's time zone for one test and puts the old one back. It does not call tzset
// itself: the clock helper must notice the change on its own, as when the player travels.
class ScopedTimeZone {
public:
    // Copies the old value before setenv, which may invalidate the pointer getenv returned. An
    // empty optional records that TZ was not set at all.
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = getenv("TZ")) {
            old_ = old;
        }
        setenv("TZ", zone, 1);
    }
    // An unset variable is removed again and not set to an empty text, which would be a different
    // setting. tzset then makes the C library take up the restored zone for the tests that follow.
    ~ScopedTimeZone() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    // A copy would restore the variable a second time, possibly after another zone had been set.
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> old_;
};

// Minutes since 1970 in UTC, with the fraction kept, so no zone enters the value the local clock
// is measured against.
double UnixMinutesNow() {
    return std::chrono::duration<double, std::ratio<60>>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

TEST(CurrentLocalMinutesTest, CountsTheLocalDateAndTime) {
    struct Case {
        const char* zone;
        double offsetMinutes;
    };
    // "XYZ-5:30" lies east of Greenwich, so its local time is 330 minutes ahead of UTC; "XYZ+3" is
    // 180 behind.
    const Case cases[] = {{"UTC0", 0}, {"XYZ-5:30", 330}, {"XYZ+3", -180}};  // POSIX signs: west is +
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        const ScopedTimeZone zone(c.zone);
        // The two UTC readings bracket the call under test. However long it takes, the local value
        // minus its offset must lie between them, so the test needs no fixed time.
        const double before = UnixMinutesNow();
        const double local = CurrentLocalMinutesSinceEpoch();
        const double after = UnixMinutesNow();
        // A millisecond of slack for the rounding of the two clocks' readings.
        constexpr double kSlack = 1.0 / 60'000;
        EXPECT_GE(local, kUnixEpochMinutes + c.offsetMinutes + before - kSlack);
        EXPECT_LE(local, kUnixEpochMinutes + c.offsetMinutes + after + kSlack);
    }
}

}  // namespace
