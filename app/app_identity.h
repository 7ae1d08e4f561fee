#pragma once
// What the engine needs to know of the game's name: where its files live and what its window
// says.
#include <string_view>

// The data folder's name under the user's data folder ($XDG_DATA_HOME, ~/.local/share).
inline constexpr std::string_view kDataFolderName = "tidyplot";
// The window's title.
inline constexpr const char* kWindowTitle = "Tidy Plot";
