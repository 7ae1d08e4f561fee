// tidyplot in a window: it plays a script exactly as the headless mode does, and its
// screenshot shows the game.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "engine/platform/file_system.h"
#include "engine/render/sdl_window.h"
#include "support/json_lines.h"
#include "support/needs_display.h"
#include "support/temp_folder.h"

namespace {

// Runs the tidyplot executable as a child process and judges it by its exit code, its stderr and
// the files it leaves in a scratch folder. Before each test SetUp tries to open a tiny hidden
// window, which closes again at once, and hands the reason to TIDY_NO_WINDOW if that fails. One
// test plays the same script headless and in a window and compares the traces; the other decodes a
// screenshot.
bool HasDisplay(std::string& whyNot) {
    eng::WindowSettings settings;
    settings.hidden = true;
    settings.size = {16, 16};
    return eng::SdlWindow::Open(settings, whyNot) != nullptr;
}

// The command goes through the shell, so args is split at spaces and paths in it must not contain
// any. Stderr is appended, so several runs in one test share one file. The result is the exit
// code, or -1 when the process did not exit normally, for instance when a signal ended it.
int RunTidyplot(const std::string& args, const testing_support::TempFolder& scratch) {
    const std::string command = std::string(TIDYPLOT_EXE) + " " + args + " 2>>" + (scratch / "stderr.txt");
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

class WindowModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        if (!HasDisplay(whyNot)) TIDY_NO_WINDOW(whyNot);
    }
    std::string Errors() const { return eng::ReadTextFile(scratch / "stderr.txt").value_or(""); }

    testing_support::TempFolder scratch;
};

TEST_F(WindowModeTest, AScriptedRunTracesTheSameInAWindowAsHeadless) {
    // Start the first subtask with a tap, pause and resume, report progress, finish it.
    scratch.Write("play.jsonl",
                  "{\"frame\": 50, \"pointer\": \"down\", \"x\": 135, \"y\": 240}\n"
                  "{\"frame\": 51, \"pointer\": \"up\", \"x\": 135, \"y\": 240}\n"
                  "{\"frame\": 55, \"app\": \"pause\"}\n"
                  "{\"frame\": 56, \"app\": \"resume\"}\n"
                  "{\"frame\": 60, \"debug\": \"Progress\", \"value\": 0.5}\n"
                  "{\"frame\": 70, \"debug\": \"ForceSubtaskDone\"}\n"
                  "{\"frame\": 80, \"app\": \"quit\"}\n");
    // The script taps at (135, 240), the middle of a 270x480 screen, so the size and the script
    // have to change together.
    const std::string common = "--size 270x480 --script " + (scratch / "play.jsonl");
    // Each run has its own data folder, so nothing the first one saves can change how the second
    // one starts.
    ASSERT_EQ(RunTidyplot("--headless " + common + " --data-dir " + (scratch / "a") + " --trace " +
                              (scratch / "headless.jsonl"),
                          scratch),
              0)
        << Errors();
    ASSERT_EQ(
        RunTidyplot(common + " --data-dir " + (scratch / "b") + " --trace " + (scratch / "window.jsonl"),
                    scratch),
        0)
        << Errors();
    // A windowed run that fell back to headless would match the first trace and prove nothing. The
    // file holds the stderr of both runs, so neither may print this message.
    EXPECT_EQ(Errors().find("playing headless"), std::string::npos) << "the second run had its window";

    const auto headless = testing_support::ReadLines(scratch / "headless.jsonl");
    const auto window = testing_support::ReadLines(scratch / "window.jsonl");
    EXPECT_EQ(window, headless) << "frame for frame, with the same game and real times";
    std::string all;
    for (const std::string& line : headless) all += line;
    // Two empty traces would also be equal; finding these events shows that the script really
    // played.
    EXPECT_NE(all.find("OnMinigameTaskStart"), std::string::npos) << "the tap started a subtask";
    EXPECT_NE(all.find("OnMinigameTaskDone"), std::string::npos);
}

TEST_F(WindowModeTest, TheScreenshotOfAFrameShowsTheGameAndEndsTheRunWithASave) {
    const std::string shot = scratch / "shot.png";
    ASSERT_EQ(RunTidyplot("--size 270x480 --data-dir " + (scratch / "data") + " --screenshot " + shot +
                              " --at-frame 60",
                          scratch),
              0)
        << Errors();
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument asks for four channels whatever the PNG holds, which is why the loop below
    // steps by 4.
    unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << "a PNG at " << shot;
    EXPECT_EQ(width, 270);
    EXPECT_EQ(height, 480);
    // Not one colour: the game screen's prompt and overlay are on it.
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* p = pixels + i * 4;
        if (p[0] != pixels[0] || p[1] != pixels[1] || p[2] != pixels[2]) ++differing;
    }
    stbi_image_free(pixels);
    // 270 * 480 is 129600 pixels, so more than 648 must differ from the first one.
    EXPECT_GT(differing, count / 200) << "more than a blank clear colour";
    EXPECT_TRUE(eng::ReadTextFile(scratch / "data/qfpp").has_value()) << "quit as a player's quit: saved";
}

}  // namespace
