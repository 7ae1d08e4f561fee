// Opens the window mode from the window module (see window_loop.h): the module is looked for
// beside the executable (a build folder) or in the installed layout's library folder (see
// install_layout.h) and loaded on the first window run, never in a headless one.
#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "app/install_layout.h"
#include "app/window_loop.h"

std::unique_ptr<WindowLoop> WindowLoop::Open(const CommandLine& commandLine, eng::World& world,
                                             std::string& whyNot) {
    // Loaded once and kept for the process: the window loops it makes run its code.
    static void* module = nullptr;
    static std::string loadError;
    if (module == nullptr && loadError.empty()) {
        for (const std::filesystem::path& file : WindowModuleCandidates(kTidyWindowModuleFile)) {
            std::error_code missing;
            if (!std::filesystem::exists(file, missing)) continue;
            module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (module != nullptr) break;
            const char* error = dlerror();
            loadError = error != nullptr ? error : file.string() + " does not load";
            break;
        }
        if (module == nullptr && loadError.empty()) {
            loadError = std::string(kTidyWindowModuleFile) + " is neither beside the executable nor in " +
                        WindowModuleCandidates(kTidyWindowModuleFile).back().parent_path().string();
        }
    }
    if (module == nullptr) {
        whyNot = "the window module does not load (" + loadError + ")";
        return nullptr;
    }
    auto open = reinterpret_cast<TidyOpenWindowLoopFunction>(dlsym(module, kTidyOpenWindowLoopName));
    if (open == nullptr) {
        whyNot = std::string("the window module has no ") + kTidyOpenWindowLoopName;
        return nullptr;
    }
    return std::unique_ptr<WindowLoop>(open(commandLine, world, whyNot));
}
