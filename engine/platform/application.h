#pragma once
// Process-wide application settings and facts that the game reads through static accessors:
// the persistent data folder, the resources (content) folder and the target frame rate.
// The executable sets the folders from its command line before the first scene loads.
#include <string>
#include <string_view>

namespace eng {

class Application {
public:
    // Folder for files that must survive restarts (the save file). Created on first use. The
    // executable sets it at start-up (the engine does not know the game's name); reading it
    // before throws std::logic_error.
    static const std::string& dataFolder();
    // The folder as set: empty while none is.
    static const std::string& dataFolderAsSet();
    static void SetDataFolder(std::string path);

    // Root of the authored content ("resources folder"); configuration assets live in
    // contentPath() + "/_Configuration".
    static const std::string& contentPath();
    static void SetContentPath(std::string path);

    // Frames per second the game asks for; the window back end honours it, headless ignores it.
    static int frameRateCap;

    // The name of the platform this build runs on: "Linux", "Web", "Windows", "macOS" or
    // "Unknown". Diagnostics quote it.
    static const char* platformName();

    // The usual data folder of an application whose folder is named `folderName`:
    // $XDG_DATA_HOME/<folderName>, else $HOME/.local/share/<folderName>, else ./.<folderName>.
    static std::string DefaultDataFolder(std::string_view folderName);
};

}  // namespace eng
