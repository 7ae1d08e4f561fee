// --audio-out: the game's sound, mixed on game frames into a WAV file, listened to here. The
// blower's subtask is played from a recorded script (the same one the screenshots use).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/file_system.h"
#include "game/core/encryptor.h"
#include "support/temp_folder.h"

namespace {

// Turns 1-based game frames into positions in the sample list: frame f covers samples (f - 1) *
// 735 up to, but not including, f * 735, so frame 59 begins at sample 42630.
constexpr int kSamplesPerFrame = 735;

// What one run of the game leaves behind. A status of -1 means that it did not exit normally; a
// trace that cannot be read is stored as an empty string.
struct AudioRun {
    int status = -1;
    std::vector<std::int16_t> samples;
    std::string trace;
};

// The blower at work, from a save with the given settings; the sound and the trace of the run.
AudioRun PlayBlower(const testing_support::TempFolder& scratch, const std::string& name, bool sfxOn,
                    bool musicOn, bool withAudio = true) {
    // Data folder, WAV and trace all carry the run's name, so runs sharing one scratch folder
    // don't mix as long as their names differ.
    const std::string data = scratch / ("data_" + name);
    // The save must be in place before the launch, since it is what carries the two sound settings
    // to the game.
    scratch.Write(
        "data_" + name + "/qfpp",
        Encryptor::EncryptBase64(std::string(R"({"Level":0,"globalLevelDoneCount":0,"tutorialDone":false,)") +
                                 R"("coins":0,"musicOn":)" + (musicOn ? "true" : "false") + R"(,"sfxOn":)" +
                                 (sfxOn ? "true" : "false") +
                                 R"(,"hapticOn":true,"appQuitTime":0.0,"finishedTutorials":0})"));
    const std::string wav = scratch / (name + ".wav");
    const std::string trace = scratch / (name + ".jsonl");
    std::string command = std::string(TIDYPLOT_EXE) + " --headless --size 540x960 --data-dir " + data +
                          " --script " + TIDY_TESTS_DIR +
                          "/app/fixtures/screens/blower_at_work.jsonl --trace " + trace;
    if (withAudio) command += " --audio-out " + wav;
    // The call blocks until the game exits, so its files are read only after the run has ended.
    const int raw = std::system((command + " 2>/dev/null >/dev/null").c_str());
    AudioRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.trace = eng::ReadTextFile(trace).value_or("");
    std::ifstream in(wav, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    // Samples start after the 44-byte WAV header. A missing file, as when withAudio is false,
    // gives no samples, and an odd last byte is dropped.
    for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
        // Low byte first; the cast brings the sign back, so FF FF is 65535 and becomes -1.
        run.samples.push_back(static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8)));
    }
    return run;
}

// Root mean square of the frames [first, last] (1-based game frames).
double Rms(const std::vector<std::int16_t>& samples, int first, int last) {
    double sum = 0.0;
    int count = 0;
    // Frames 1 to 40 read samples 0 to 29399. first must be at least 1, or the index wraps round
    // to a huge value.
    for (std::size_t i = static_cast<std::size_t>((first - 1) * kSamplesPerFrame);
         i < samples.size() && i < static_cast<std::size_t>(last * kSamplesPerFrame); ++i, ++count) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    // A range past the end of the sound also gives 0.0, so a check for quiet means something only
    // once the length is known.
    return count > 0 ? std::sqrt(sum / count) : 0.0;
}

TEST(AudioOut, TheBlowerIsHeardAndTheFileIsTheSameEveryRun) {
    testing_support::TempFolder scratch;
    const AudioRun effects = PlayBlower(scratch, "effects", true, false);
    ASSERT_EQ(effects.status, 0);
    // One block of samples per game frame, for every frame run.
    ASSERT_GE(effects.samples.size(), static_cast<std::size_t>(490 * kSamplesPerFrame));
    ASSERT_EQ(effects.samples.size() % kSamplesPerFrame, 0u);

    EXPECT_EQ(Rms(effects.samples, 1, 40), 0.0) << "nothing before the first tap, with the music off";
    // The finger holds the blower from frame 59 to 434 (lifting for a frame at 186 and 349):
    // its motor and air all along.
    for (int from = 70; from < 420; from += 30) {
        // Short windows of 21 frames catch a gap that one long average would hide.
        EXPECT_GT(Rms(effects.samples, from, from + 20), 1000.0) << "frames " << from << " on";
    }
    EXPECT_EQ(Rms(effects.samples, 450, 490), 0.0) << "the finger lifted, the garbage gone: quiet again";

    const AudioRun again = PlayBlower(scratch, "again", true, false);
    EXPECT_EQ(again.samples, effects.samples) << "mixed on game frames, the file is deterministic";

    const AudioRun everything = PlayBlower(scratch, "everything", true, true);
    EXPECT_GT(Rms(everything.samples, 1, 40), 300.0) << "the tune plays from the start with the music on";
}

TEST(AudioOut, SilentWithEffectsAndMusicOffAndTheTraceIsUnchanged) {
    testing_support::TempFolder scratch;
    const AudioRun off = PlayBlower(scratch, "off", false, false);
    ASSERT_EQ(off.status, 0);
    // An empty list would pass the loop below without checking anything.
    ASSERT_FALSE(off.samples.empty());
    for (std::size_t i = 0; i < off.samples.size(); ++i) {
        ASSERT_EQ(off.samples[i], 0) << "sample " << i << " (frame " << i / kSamplesPerFrame + 1 << ")";
    }
    // Both runs have the same settings and differ only in --audio-out.
    const AudioRun on = PlayBlower(scratch, "on", true, true);
    const AudioRun silent = PlayBlower(scratch, "silent", true, true, false);
    // Two unreadable traces would compare equal.
    EXPECT_FALSE(on.trace.empty());
    EXPECT_EQ(on.trace, silent.trace) << "listening changes nothing the game does";
}

TEST(AudioOut, AFileThatCannotBeCreatedIsABadArgument) {
    testing_support::TempFolder scratch;
    const std::string command = std::string(TIDYPLOT_EXE) + " --headless --frames 2 --data-dir " +
                                (scratch / "data") + " --audio-out " + (scratch / "no/such/folder/x.wav") +
                                " 2>/dev/null >/dev/null";
    const int raw = std::system(command.c_str());
    // Exactly 2 is wanted, so a crash, which gives -1, does not pass for a refusal.
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2);
}

}  // namespace
