/*
 * Makes a content folder the process-wide current one for as long as a session object lives, and
 * finds the folder a file belongs to. The constructor refuses a bad folder before it changes
 * shared state, and the destructor puts the earlier path back. Since that path is shared, nested
 * sessions must end in reverse order.
 */
#include "author/content_session.h"

#include <filesystem>
#include <stdexcept>

#include "engine/content/layers.h"
#include "engine/content/resources.h"
#include "engine/platform/application.h"
#include "game/register_game.h"

namespace author {

ContentSession::ContentSession(const std::string& folder) : previous_(eng::Application::contentPath()) {
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error))
        throw std::invalid_argument("'" + folder + "' is not a folder");
    folder_ = std::filesystem::absolute(folder, error).lexically_normal().string();
    if (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
    RegisterGameTypes();
    // The layer table is read from the current path, so the path must be set first.
    eng::Application::SetContentPath(folder_);
    eng::Layers::Reload();
    world_ = std::make_unique<eng::World>();
}

ContentSession::~ContentSession() {
    world_.reset();
    eng::Application::SetContentPath(previous_);
    eng::Layers::Reload();
}

std::string ContentFolderOf(const std::string& file) {
    std::error_code error;
    const std::filesystem::path start =
        std::filesystem::absolute(file, error).lexically_normal().parent_path();
    for (std::filesystem::path at = start; !at.empty(); at = at.parent_path()) {
        if (std::filesystem::exists(at / "layers.json", error) ||
            std::filesystem::is_directory(at / "_Configuration", error))
            return at.string();
        // A root directory is its own parent, so the climb would never end without this.
        if (at == at.parent_path()) break;
    }
    return start.string();
}

}  // namespace author
