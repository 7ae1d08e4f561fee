#pragma once
// What every command of tidyplot-author works in: a content folder made current, the game's
// types registered, the layer table read from that folder, and a headless World whose resource
// cache holds the files while the command runs. Nothing of the game runs in it.
#include <memory>
#include <string>

#include "engine/scene/world.h"

namespace author {

class ContentSession {
public:
    // Throws std::invalid_argument when `folder` is not a folder.
    explicit ContentSession(const std::string& folder);
    ~ContentSession();
    ContentSession(const ContentSession&) = delete;
    ContentSession& operator=(const ContentSession&) = delete;

    eng::World& world() { return *world_; }
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    std::string previous_;
    std::unique_ptr<eng::World> world_;
};

// The content folder a file belongs to: the nearest folder above it that holds layers.json or
// _Configuration/, else the file's own folder.
std::string ContentFolderOf(const std::string& file);

}  // namespace author
