// Opens the window mode from the window module (see window_loop.h): the module is looked for
// beside the executable and loaded on the first window run, never in a headless one.
#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "app/window_loop.h"

namespace {

// The folder of the running executable, empty when the system does not tell.
std::filesystem::path ExecutableFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

}  // namespace

std::unique_ptr<WindowLoop> WindowLoop::Open(const CommandLine& commandLine, eng::World& world,
                                             std::string& whyNot) {
    // Loaded once and kept for the process: the window loops it makes run its code.
    static void* module = nullptr;
    static std::string loadError;
    if (module == nullptr && loadError.empty()) {
        const std::filesystem::path file = ExecutableFolder() / kTidyWindowModuleFile;
        module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            const char* error = dlerror();
            loadError = error != nullptr ? error : file.string() + " does not load";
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
