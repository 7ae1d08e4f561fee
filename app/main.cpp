// tidyplot: the game's executable.
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_runner.h"
#include "app/version.h"

// Arguments that do not parse end with status 2. Help is looked at before version, and both return
// 0 before RunGame, so neither sets up a run.
int main(int argc, char** argv) {
    CommandLine commandLine;
    try {
        commandLine = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << "tidyplot: " << e.what() << '\n';
        return 2;
    }
    if (commandLine.help) {
        std::cout << CommandLineUsage();
        return 0;
    }
    if (commandLine.version) {
        std::cout << "tidyplot " << kTidyVersion;
        // An empty commit string drops the whole bracket.
        if (*kTidyCommit != '\0') std::cout << " (commit " << kTidyCommit << ")";
        std::cout << '\n';
        return 0;
    }
    return RunGame(commandLine);
}
