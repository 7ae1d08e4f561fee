/*
 * Checks the file functions against a real folder on disk: whole-file replacement, appending,
 * reading with a size limit, removal and the change observer. Each test gets a fresh temporary
 * folder from the fixture and looks at what is left in it, as well as at return values. Failures
 * are provoked by real obstacles such as folders, pipes and link loops, or by a WriteFault that
 * breaks a write off after a given number of bytes. CaughtError turns the exception into a code
 * and a text to compare, and OtherEntries shows whether a temporary file stayed behind.
 */
#include "engine/platform/file_system.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X's in the buffer it is given, so the
        // pattern has to be a modifiable string, and it holds the real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "tidyplot-fs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    // Links inside the folder are removed as links, so the one to /dev/zero does no harm to its
    // target.
    void TearDown() override { fs::remove_all(folder_); }

    std::string folder_;
};

// Runs `action`, which must throw a file-system error, and returns that error's code and text.
template <typename Action>
std::pair<std::error_code, std::string> CaughtError(Action action) {
    try {
        action();
    } catch (const fs::filesystem_error& error) {
        // Code and text are copied out, because the exception ends with this block.
        return {error.code(), error.what()};
    }
    // Reached when the action threw nothing. The failure does not stop the test, and the empty
    // code returned then fails the caller's comparison too. Exceptions of other types pass
    // through.
    ADD_FAILURE() << "no file-system error was thrown";
    return {};
}

// The folder's entries other than `keep`.
std::vector<std::string> OtherEntries(const std::string& folder, const std::string& keep) {
    std::vector<std::string> names;
    // Directory order is unspecified, so a caller that compares more than emptiness has to sort
    // the names.
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename() != keep) names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST_F(FileSystemTest, WriteReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    const std::string path = folder_ + "/save";
    eng::WriteTextFileAtomic(path, "a longer first text");
    // The length is given because a plain literal would end at the zero byte. The second text is
    // also shorter than the first, so a file that was overwritten but not replaced would show the
    // old tail.
    eng::WriteTextFileAtomic(path, std::string("b\0c", 3));
    EXPECT_EQ(eng::ReadTextFile(path), std::string("b\0c", 3));
    EXPECT_TRUE(eng::FileExists(path));
    EXPECT_TRUE(OtherEntries(folder_, "save").empty());

    eng::WriteTextFileAtomic(path, "");
    // An empty file reads as an empty string, which must stay distinct from the nullopt of a
    // missing file.
    EXPECT_EQ(eng::ReadTextFile(path), std::optional<std::string>(""));
}

TEST_F(FileSystemTest, WriteNeverFollowsALinkPlantedBesideTheFile) {
    // Links under the names a temporary file had or may have: none of their targets changes.
    const std::string path = folder_ + "/save";
    const std::string target = folder_ + "/victim";
    std::ofstream(target) << "not yours";
    // The link bears a plausible temporary name and points at another file. A write that opened
    // that name would follow it and overwrite the target.
    fs::create_symlink(target, path + ".tmp");
    eng::WriteTextFileAtomic(path, "the record");
    EXPECT_EQ(eng::ReadTextFile(path), "the record");
    EXPECT_EQ(eng::ReadTextFile(target), "not yours");
    // The link itself also stays: the write neither uses it nor clears it away.
    EXPECT_TRUE(fs::is_symlink(path + ".tmp"));
}

TEST_F(FileSystemTest, LeftoverTemporariesOfAKilledWriteAreRemoved) {
    const std::string path = folder_ + "/save";
    eng::WriteTextFileAtomic(path, "the record");
    for (const char* name : {"save.tmp", "save.tmp-a1B2c3", "save.tmp-Zz9yY8"})
        std::ofstream(folder_ + "/" + name) << "x";
    // This one matches the pattern as well but points at the real save, so the removal must take
    // the link and not what it leads to.
    fs::create_symlink(folder_ + "/save", folder_ + "/save.tmp-LINK00");
    // Not of this file: kept.
    for (const char* name : {"save.tmp-toolong", "other.tmp-a1B2c3", "save.bad"})
        std::ofstream(folder_ + "/" + name) << "x";

    // Three files and the link. A name counts if it is the file's own plus ".tmp", alone or
    // followed by a dash and six characters; "toolong" has seven.
    EXPECT_EQ(eng::RemoveLeftoverTemporaries(path), 4);
    auto kept = OtherEntries(folder_, "save");
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"other.tmp-a1B2c3", "save.bad", "save.tmp-toolong"}));
    EXPECT_EQ(eng::ReadTextFile(path), "the record") << "the link's target stays";
}

TEST_F(FileSystemTest, OnlyARegularFileWithinTheLimitIsRead) {
    const std::string fifo = folder_ + "/fifo";
    // Opening a pipe for reading normally waits until someone opens it for writing, so a careless
    // read would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = folder_ + "/big";
    std::ofstream(big) << std::string(5000, 'x');
    const std::string linkToZero = folder_ + "/zero";
    // /dev/zero never ends, and the link to it shows that the check looks at what the link leads
    // to, not at the link.
    fs::create_symlink("/dev/zero", linkToZero);
    const std::string linkLoop = folder_ + "/loop";
    // A link to itself can never be resolved.
    fs::create_symlink(linkLoop, linkLoop);

    struct Case {
        std::string path;
        std::errc reason;
    };
    const Case cases[] = {
        {fifo, std::errc::invalid_argument},  // returns at once instead of waiting for a writer
        {linkToZero, std::errc::invalid_argument},
        {big, std::errc::file_too_large},
        {linkLoop, std::errc::too_many_symbolic_link_levels},
        {folder_, std::errc::is_a_directory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The limit of 4096 is below the 5000 bytes of the big file; the other cases must be
        // refused for what they are, whatever their size.
        const auto [code, text] = CaughtError([&] { eng::ReadTextFile(c.path, 4096); });
        EXPECT_EQ(code, c.reason) << text;
    }
    EXPECT_EQ(eng::ReadTextFile(big, 5000)->size(), 5000u) << "the limit itself is allowed";
}

TEST_F(FileSystemTest, MissingFileReadsAsNothing) {
    const std::string path = folder_ + "/save";
    EXPECT_EQ(eng::ReadTextFile(path), std::nullopt);
    EXPECT_FALSE(eng::FileExists(path));
    // Removing a missing file is an ordinary answer, false, and not an error.
    EXPECT_FALSE(eng::RemoveFile(path));

    eng::WriteTextFileAtomic(path, "x");
    EXPECT_TRUE(eng::RemoveFile(path));
    EXPECT_FALSE(eng::FileExists(path));
    EXPECT_FALSE(eng::FileExists(folder_));  // a folder is not a file
}

TEST_F(FileSystemTest, ErrorsCarryThePathAndTheReason) {
    const std::string missingFolderFile = folder_ + "/no/such/folder/save";
    const std::string folderInTheWay = folder_ + "/save";
    // A folder under the file's own name lets the temporary file be written and stops the write at
    // the last step, the rename.
    fs::create_directory(folderInTheWay);

    struct Case {
        const char* label;
        std::function<void()> action;
        std::string path;
        std::errc reason;
    };
    const Case cases[] = {
        {"read a folder", [&] { eng::ReadTextFile(folder_); }, folder_, std::errc::is_a_directory},
        {"write into a missing folder", [&] { eng::WriteTextFileAtomic(missingFolderFile, "x"); },
         missingFolderFile, std::errc::no_such_file_or_directory},
        {"rename over a folder", [&] { eng::WriteTextFileAtomic(folderInTheWay, "x"); }, folderInTheWay,
         std::errc::is_a_directory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto [code, text] = CaughtError(c.action);
        EXPECT_EQ(code, c.reason);
        EXPECT_NE(text.find(c.path), std::string::npos) << text;
        // The expected wording is taken from the system's own message for the code, so the test
        // does not depend on how a platform phrases it.
        EXPECT_NE(text.find(std::make_error_code(c.reason).message()), std::string::npos) << text;
    }
    // The failed rename came after the temporary file existed, so this shows that it is cleaned up
    // on that path too.
    EXPECT_TRUE(OtherEntries(folder_, "save").empty()) << "no temporary file is left";
    EXPECT_TRUE(fs::is_directory(folderInTheWay));
}

TEST_F(FileSystemTest, WriteThatFailsMidwayKeepsTheOldFile) {
    const std::string path = folder_ + "/save";
    const std::string oldText = "the old record";
    const std::string newText = "a new record that never fully reaches the device";
    eng::WriteTextFileAtomic(path, oldText);

    // The new text has 48 bytes, so the write breaks off after 0, 1, 24 and 47: before anything is
    // written, just after the start, halfway and one byte short.
    for (const std::size_t failAfterBytes :
         {std::size_t{0}, std::size_t{1}, newText.size() / 2, newText.size() - 1}) {
        SCOPED_TRACE("fails after " + std::to_string(failAfterBytes) + " bytes");
        const eng::WriteFault fault{failAfterBytes};
        const auto [code, text] = CaughtError([&] { eng::WriteTextFileAtomic(path, newText, &fault); });
        EXPECT_EQ(code, std::errc::no_space_on_device);
        EXPECT_NE(text.find(path), std::string::npos) << text;
        // The old text survives because the new one goes to a temporary file first and takes the
        // name only when complete.
        EXPECT_EQ(eng::ReadTextFile(path), oldText);
        EXPECT_TRUE(OtherEntries(folder_, "save").empty()) << "the temporary file is gone";
    }

    // The same write without the fault goes through, so the failed attempts left nothing that
    // blocks a later one.
    eng::WriteTextFileAtomic(path, newText);
    EXPECT_EQ(eng::ReadTextFile(path), newText);
}

TEST_F(FileSystemTest, AppendAddsToTheEndAndAFailedAppendLeavesNoPartOfItsText) {
    const std::string path = folder_ + "/journal";
    eng::AppendTextFile(path, "one\n");  // creates the file
    eng::AppendTextFile(path, "two\n");
    EXPECT_EQ(eng::ReadTextFile(path), "one\ntwo\n");

    const std::string line = "a line that the full device cuts short\n";
    // The line has 39 bytes, so the append fails after 0, 19 and 38 of them.
    for (const std::size_t failAfterBytes : {std::size_t{0}, line.size() / 2, line.size() - 1}) {
        SCOPED_TRACE("fails after " + std::to_string(failAfterBytes) + " bytes");
        const eng::WriteFault fault{failAfterBytes};
        const auto [code, text] = CaughtError([&] { eng::AppendTextFile(path, line, &fault); });
        EXPECT_EQ(code, std::errc::no_space_on_device);
        EXPECT_NE(text.find(path), std::string::npos) << text;
        // An append works on the file itself, so bytes that got there before the failure must be
        // cut off again, back to the 8 bytes of the first two lines.
        EXPECT_EQ(eng::ReadTextFile(path), "one\ntwo\n");
    }

    const std::string missingFolderFile = folder_ + "/no/such/folder/journal";
    // Appending creates a missing file, as above, but not the folders that lead to it.
    const auto [code, text] = CaughtError([&] { eng::AppendTextFile(missingFolderFile, "x"); });
    EXPECT_EQ(code, std::errc::no_such_file_or_directory);
    EXPECT_NE(text.find(missingFolderFile), std::string::npos) << text;
}

}  // namespace

namespace {
// The observer is a free function, so what it hears is kept in a variable outside the test.
std::vector<std::string> changedPaths;
void RecordChange(const std::string& path) { changedPaths.push_back(path); }
}  // namespace

// The browser build copies its data folder to storage on these calls: a change that reached the
// file is told once, a write that failed is not (nothing changed).
TEST_F(FileSystemTest, EveryChangeThatReachedTheFileIsToldAndAFailedOneIsNot) {
    // The list outlives a single run of the test, so it is emptied first for the case that the
    // test is repeated in one process.
    changedPaths.clear();
    eng::SetFileChangeObserver(&RecordChange);
    const std::string save = folder_ + "/save";
    const std::string journal = folder_ + "/journal";
    eng::WriteTextFileAtomic(save, "one");
    // One byte is let through before the failure, so both writes below have begun when they break
    // off.
    const eng::WriteFault full{1};
    CaughtError([&] { eng::WriteTextFileAtomic(save, "a longer text", &full); });
    CaughtError([&] { eng::AppendTextFile(journal, "a longer line", &full); });
    eng::AppendTextFile(journal, "line\n");
    EXPECT_TRUE(eng::RemoveFile(save));
    // The second removal finds nothing, changes nothing and so must not be told.
    EXPECT_FALSE(eng::RemoveFile(save));
    // The observer stays set beyond this test unless it is taken away. The write that follows
    // shows that nullptr really ends the calls.
    eng::SetFileChangeObserver(nullptr);
    eng::WriteTextFileAtomic(save, "unseen");
    // The three entries are the first write, the whole append and the successful removal, in that
    // order. The two broken writes, the removal of a missing file and the unobserved write leave
    // no trace.
    EXPECT_EQ(changedPaths, (std::vector<std::string>{save, journal, save}));
}
