#pragma once
// Where the running game finds its own files, relative to its executable, so that a copy
// installed under any prefix runs as it is and the build folder runs the same way:
//   <prefix>/bin/tidyplot
//   <prefix>/lib/tidyplot/libtidyplot-window.so   (the window module; beside the executable in
//                                                  a build folder)
//   <prefix>/share/tidyplot/content/              (`content` beside the executable in a build
//                                                  folder, a link to the repository's content)
// The relative parts come from CMake's install layout (TIDY_CONTENT_FROM_BIN,
// TIDY_MODULE_FROM_BIN).
#include <filesystem>
#include <vector>

// The folder of the running executable, empty when the system does not tell.
std::filesystem::path ExecutableFolder();

// The content folder the game plays when --content names none: the first of the build
// folder's and the installed layout's that exists (the installed one when neither does, so
// the error names where it was looked for).
std::filesystem::path DefaultContentFolder();

// The places the window module may be, in the order they are tried.
std::vector<std::filesystem::path> WindowModuleCandidates(const char* moduleFile);
