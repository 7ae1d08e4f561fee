#pragma once
// Test fixtures: a fresh temporary folder, used as the content folder or the data folder of
// one test, removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/layers.h"
#include "engine/content/resources.h"
#include "engine/platform/application.h"

namespace testing_support {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tidyplot-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    void Write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path file = std::filesystem::path(path_) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::string path_;
};

// A temporary content folder, made current for the lifetime of this object.
class TempContent : public TempFolder {
public:
    TempContent() : previous_(eng::Application::contentPath()) {
        eng::Application::SetContentPath(path());
        eng::Resources::UnloadAll();
        eng::Layers::Reload();
    }
    ~TempContent() {
        eng::Application::SetContentPath(previous_);
        eng::Resources::UnloadAll();
        eng::Layers::Reload();
    }

private:
    std::string previous_;
};

// The repository's own content folder, made current for the lifetime of this object.
class RepositoryContent {
public:
    RepositoryContent() : previous_(eng::Application::contentPath()) {
        eng::Application::SetContentPath(std::string(TIDY_SOURCE_DIR) + "/content");
        eng::Resources::UnloadAll();
        eng::Layers::Reload();
    }
    ~RepositoryContent() {
        eng::Application::SetContentPath(previous_);
        eng::Resources::UnloadAll();
        eng::Layers::Reload();
    }

private:
    std::string previous_;
};

}  // namespace testing_support
