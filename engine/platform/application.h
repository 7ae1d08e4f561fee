#pragma once
// Process-wide application settings and facts that the game reads through static accessors:
// the persistent data folder, the resources (content) folder and the target frame rate.
// The executable sets the folders from its command line before the first scene loads.
#include <string>

namespace eng {

class Application {
public:
    // Folder for files that must survive restarts (the save file). Created on first use.
    static const std::string& dataFolder();
    static void SetDataFolder(std::string path);

    // Root of the authored content ("resources folder"); configuration assets live in
    // contentPath() + "/_Configuration".
    static const std::string& contentPath();
    static void SetContentPath(std::string path);

    // Frames per second the game asks for; the window back end honours it, headless ignores it.
    static int targetFrameRate;

    // The name of the platform this build runs on: "Linux", "Web", "Windows", "macOS" or
    // "Unknown". Diagnostics quote it.
    static const char* platformName();

    // The default data folder: $XDG_DATA_HOME/tidyplot, else $HOME/.local/share/tidyplot.
    static std::string DefaultPersistentDataPath();
};

}  // namespace eng
