// tidyplot on a machine without a display: one line says so and the game plays headless.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/platform/file_system.h"
#include "support/temp_folder.h"

namespace {

// Removes the three variables through which a display or video driver could be found, so the
// outcome is the same on a desktop as on a build server.
TEST(NoDisplayTest, WithoutADisplayTheWindowModeSaysSoAndPlaysHeadless) {
    testing_support::TempFolder scratch;
    // Five frames bound the run; the redirected stderr is what the test reads afterwards.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                                std::string(TIDYPLOT_EXE) + " --frames 5 --data-dir " + (scratch / "data") +
                                " 2>" + (scratch / "stderr.txt");
    const int raw = std::system(command.c_str());
    // WEXITSTATUS has a meaning only after a normal exit, so the test stops here otherwise.
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    const std::string errors = eng::ReadTextFile(scratch / "stderr.txt").value_or("");
    // "no display (...)", or "this build has no window" when built without the renderer.
    EXPECT_TRUE(errors.find("no display") != std::string::npos ||
                errors.find("no window") != std::string::npos)
        << errors;
    EXPECT_NE(errors.find("playing headless"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << "one line: " << errors;
    EXPECT_TRUE(eng::ReadTextFile(scratch / "data/qfpp").has_value()) << "the game ran and saved at its quit";
}

// Passes neither --headless, --autoplay nor --levels: without a display the program has to choose
// the autoplay player and the end after three levels by itself.
TEST(NoDisplayTest, PlayingWithoutADisplayLetsTheAutoplayPlayerWinThreeLevels) {
    testing_support::TempFolder scratch;
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                                std::string(TIDYPLOT_EXE) + " --data-dir " + (scratch / "data") + " >" +
                                (scratch / "stdout.txt") + " 2>/dev/null";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    const std::string lines = eng::ReadTextFile(scratch / "stdout.txt").value_or("");
    // One line on stdout per level, so three line breaks mean three levels.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 3) << lines;
    // rfind with position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(lines.rfind("level 1: Plot_SmallCottage | ", 0), 0u) << lines;
}

TEST(NoDisplayTest, TheFallbackPlayerPlaysInAThrowawayDataFolderUnlessOneIsNamed) {
    testing_support::TempFolder scratch;
    // The player's own data folder, where a real save and journals would be.
    const std::string home = scratch / "home";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_DATA_HOME=" + home +
                                " TMPDIR=" + std::string(scratch.path()) + " " + std::string(TIDYPLOT_EXE) +
                                " --levels 1 >/dev/null 2>" + (scratch / "stderr.txt");
    // --levels alone leaves the player to the fallback; one level is enough to see where it saves.
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    const std::string errors = eng::ReadTextFile(scratch / "stderr.txt").value_or("");
    EXPECT_NE(errors.find("in a throwaway data folder"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << "one line: " << errors;
    EXPECT_FALSE(std::filesystem::exists(home + "/tidyplot")) << "the player's data folder was touched";
    // ...and the throwaway folder is gone once the run ends.
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
        EXPECT_EQ(entry.path().filename().string().rfind("tidyplot-", 0), std::string::npos) << entry.path();
}

}  // namespace
