#pragma once
// Runs the game from a parsed command line: sets up the folders, the log and the trace, checks
// the content, loads the game scene and runs frames until a quit. Returns the exit status:
// 0 after a normal end, 2 when the arguments or the content do not load.
#include "app/command_line.h"

int RunGame(const CommandLine& commandLine);
