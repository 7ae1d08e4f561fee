// The template loader: any file either builds a tree or is refused with one ContentError, never
// a crash, a hang or a runaway allocation. The input is the file "fuzz.json" in a scratch copy
// of the game's content, so that it can include and refer to the real templates and assets.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/content_error.h"
#include "engine/content/resources.h"
#include "engine/content/template_builder.h"
#include "engine/platform/application.h"
#include "engine/scene/world.h"
#include "game/register_game.h"

namespace {

std::string& ScratchFolder() {
    static std::string folder;
    return folder;
}

void RemoveScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(ScratchFolder(), ignored);
}

std::string ScratchContent() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tidyplot-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) __builtin_trap();
    std::filesystem::copy(TIDY_DEFAULT_CONTENT_DIR, pattern, std::filesystem::copy_options::recursive);
    ScratchFolder() = pattern;
    std::atexit(RemoveScratch);
    return pattern;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string content = [] {
        RegisterGameTypes();
        const std::string folder = ScratchContent();
        eng::Application::SetContentPath(folder);
        return folder;
    }();
    static eng::World world;
    {
        std::ofstream out(content + "/fuzz.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    eng::Resources::UnloadAll();  // the file changed: read it again
    try {
        eng::BuiltTree tree = eng::TemplateBuilder(world).BuildTemplate("fuzz.json");
    } catch (const eng::ContentError&) {
    }
    return 0;
}
