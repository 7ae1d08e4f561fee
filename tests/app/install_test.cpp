// `cmake --install` gives a game that plays from its prefix: the executable finds the content and
// the window module relative to itself, and the desktop entry is one a desktop accepts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/file_system.h"
#include "support/temp_folder.h"

namespace {

int RunShell(const std::string& command) {
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(InstallTest, AnInstalledCopyPlaysFromItsOwnPrefix) {
    testing_support::TempFolder scratch;
    const std::string prefix = scratch / "prefix";
    ASSERT_EQ(RunShell("cmake --install " + std::string(TIDY_BINARY_DIR) + " --prefix " + prefix + " >" +
                       (scratch / "install.log") + " 2>&1"),
              0)
        << eng::ReadTextFile(scratch / "install.log").value_or("");
    for (const char* file :
         {"bin/tidyplot", "bin/tidyplot-author", "share/tidyplot/content/layers.json",
          "share/applications/tidyplot.desktop", "share/icons/hicolor/scalable/apps/tidyplot.svg",
          "share/doc/tidyplot/LICENSE"}) {
        EXPECT_TRUE(std::filesystem::exists(prefix + "/" + file)) << file;
    }

    const std::string play = prefix + "/bin/tidyplot --headless --autoplay --levels 1 --data-dir " +
                             (scratch / "data") + " >" + (scratch / "out.txt") + " 2>" +
                             (scratch / "err.txt");
    ASSERT_EQ(RunShell(play), 0) << eng::ReadTextFile(scratch / "err.txt").value_or("");
    EXPECT_EQ(eng::ReadTextFile(scratch / "out.txt").value_or("").rfind("level 1: ", 0), 0u);

    // It plays the installed content, not the repository's: break the installed copy and it says so.
    scratch.Write("prefix/share/tidyplot/content/layers.json", "{");
    EXPECT_EQ(RunShell(play), 2);
    EXPECT_NE(eng::ReadTextFile(scratch / "err.txt").value_or("").find("layers.json"), std::string::npos);

    if (RunShell("command -v desktop-file-validate >/dev/null") != 0) {
        GTEST_SKIP() << "desktop-file-validate is not installed (scripts/install-deps installs it)";
    }
    EXPECT_EQ(RunShell("desktop-file-validate " + prefix + "/share/applications/tidyplot.desktop"), 0);
}

}  // namespace
