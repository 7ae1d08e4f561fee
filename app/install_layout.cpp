/*
 * Builds the content folder and the window module's candidate paths by joining relative parts to
 * the folder of the running executable, which Linux gives through the /proc/self/exe link.
 */
#include "app/install_layout.h"

#include <system_error>

std::filesystem::path ExecutableFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

std::filesystem::path DefaultContentFolder() {
    const std::filesystem::path bin = ExecutableFolder();
    // Normalised as text only, so it works for a folder that does not exist.
    const std::filesystem::path installed = (bin / TIDY_CONTENT_FROM_BIN).lexically_normal();
    std::error_code error;
    if (std::filesystem::is_directory(bin / "content", error)) return bin / "content";
    return installed;
}

std::vector<std::filesystem::path> WindowModuleCandidates(const char* moduleFile) {
    const std::filesystem::path bin = ExecutableFolder();
    return {bin / moduleFile, (bin / TIDY_MODULE_FROM_BIN / moduleFile).lexically_normal()};
}
