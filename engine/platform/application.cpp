/*
 * Keeps the process-wide folders and frame rate cap behind static accessors. The two paths live in
 * function-local statics, built on first call, so they can be used whatever order other files'
 * globals start in. The data folder has to be set before it is read; the content folder has a
 * default.
 */
#include "engine/platform/application.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace eng {
namespace {

std::string& DataPath() {
    static std::string path;
    return path;
}

std::string& ContentPath() {
    static std::string path = "content";
    return path;
}

}  // namespace

int Application::frameRateCap = -1;

const std::string& Application::dataFolder() {
    std::string& path = DataPath();
    if (path.empty()) {
        throw std::logic_error("Application::dataFolder: no data folder was set (SetDataFolder)");
    }
    // Runs on every call, so a folder deleted meanwhile is made again.
    std::error_code ignored;  // a folder that cannot be made shows up as a failing file write
    std::filesystem::create_directories(path, ignored);
    return path;
}

const std::string& Application::dataFolderAsSet() { return DataPath(); }

void Application::SetDataFolder(std::string path) { DataPath() = std::move(path); }

const std::string& Application::contentPath() { return ContentPath(); }

void Application::SetContentPath(std::string path) { ContentPath() = std::move(path); }

const char* Application::platformName() {
#if defined(__EMSCRIPTEN__)
    return "Web";
#elif defined(__linux__)
    return "Linux";
#elif defined(_WIN32)
    return "Windows";
#elif defined(__APPLE__)
    return "macOS";
#else
    return "Unknown";
#endif
}

std::string Application::DefaultDataFolder(std::string_view folderName) {
    const std::string name(folderName);
    // A variable that is set but empty counts as unset. With only HOME=/home/u, "demo" gives
    // /home/u/.local/share/demo.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::string(xdg) + "/" + name;
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home) + "/.local/share/" + name;
    }
    // Relative to the working directory, as in ".demo".
    return "." + name;
}

}  // namespace eng
