// The engine's modules stand on each other one way only, from engine/core at the bottom to
// engine/render at the top, and so do the game's. This test reads every engine and game source
// and refuses an include of a module that is not below the includer in its table: a cycle would creep back
// one include at a time, and a reader could no longer learn the engine from the bottom up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// Each module with the modules it may include (directly). Keep in step with the README.
const std::map<std::string, std::set<std::string>>& AllowedIncludes() {
    static const std::map<std::string, std::set<std::string>> allowed = {
        {"core", {}},
        {"time", {"core"}},
        {"input", {"core"}},
        {"scene", {"core", "time", "input"}},
        {"tween", {"core", "time", "input", "scene"}},
        {"platform", {"core", "time", "input", "scene"}},
        {"content", {"core", "time", "input", "scene", "platform"}},
        {"debug", {"core", "time", "input", "scene"}},
        {"graphics", {"core", "time", "input", "scene", "tween", "platform", "content"}},
        {"physics", {"core", "time", "input", "scene", "tween", "platform", "content", "graphics"}},
        {"camera", {"core", "time", "input", "scene", "tween", "platform", "content", "graphics", "physics"}},
        {"ui", {"core", "time", "input", "scene", "tween", "platform", "content", "graphics"}},
        {"paint", {"core", "time", "input", "scene", "tween", "platform", "content", "physics", "graphics"}},
        {"geometry",
         {"core", "time", "input", "scene", "tween", "platform", "content", "physics", "graphics"}},
        {"anim", {"core", "time", "input", "scene", "tween", "platform", "content", "graphics", "ui"}},
        {"render",
         {"core", "time", "input", "scene", "tween", "platform", "content", "debug", "physics", "graphics",
          "camera", "ui", "paint", "geometry", "anim"}},
    };
    return allowed;
}

// The game's modules the same way, from game/core (the bus, configuration, save file, shared
// enums) up to the minigames and the interface, which stand side by side and include neither
// each other nor anything above tools. Files at game/ itself register everything.
const std::map<std::string, std::set<std::string>>& AllowedGameIncludes() {
    static const std::map<std::string, std::set<std::string>> allowed = {
        {"core", {}},
        {"services", {"core"}},
        {"flow", {"core", "services"}},
        {"camera", {"core", "services", "flow"}},
        {"tools", {"core", "services", "flow", "camera"}},
        {"minigames", {"core", "services", "flow", "camera", "tools"}},
        {"ui", {"core", "services", "flow", "camera", "tools"}},
        {"authoring", {"core"}},
    };
    return allowed;
}

// Every include of "<root>/<module>/..." in the files under <root>/<module>/ that the table does
// not allow, as "file:line: module includes target" lines (and files of unknown modules).
std::vector<std::string> WrongIncludes(const std::string& root,
                                       const std::map<std::string, std::set<std::string>>& table) {
    const std::filesystem::path folder = std::filesystem::path(TIDY_SOURCE_DIR) / root;
    const std::regex include("^\\s*#\\s*include\\s*\"" + root + "/([a-z_]+)/");
    std::vector<std::string> wrong;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::filesystem::path relative = std::filesystem::relative(entry.path(), folder);
        if (relative.begin() == relative.end() || std::next(relative.begin()) == relative.end()) continue;
        const std::string module = relative.begin()->string();  // files at the root register all
        const auto allowed = table.find(module);
        if (allowed == table.end()) {
            wrong.push_back(relative.string() + ": module '" + module + "' is missing from the table");
            continue;
        }
        std::ifstream in(entry.path());
        int lineNumber = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNumber;
            std::smatch match;
            if (!std::regex_search(line, match, include)) continue;
            const std::string target = match[1];
            if (target != module && allowed->second.count(target) == 0) {
                wrong.push_back(relative.string() + ":" + std::to_string(lineNumber) + ": " + module +
                                " includes " + target);
            }
        }
    }
    return wrong;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

TEST(ModuleLayersTest, EveryEngineIncludePointsDownTheTable) {
    const std::vector<std::string> wrong = WrongIncludes("engine", AllowedIncludes());
    EXPECT_TRUE(wrong.empty()) << Lines(wrong);
}

TEST(ModuleLayersTest, EveryGameIncludePointsDownTheTable) {
    const std::vector<std::string> wrong = WrongIncludes("game", AllowedGameIncludes());
    EXPECT_TRUE(wrong.empty()) << Lines(wrong);
}

// The engine knows content and callers, nothing more: no engine file includes the game, the
// executable or the authoring tool.
TEST(ModuleLayersTest, TheEngineIncludesNoneOfItsCallers) {
    const std::regex include(R"(^\s*#\s*include\s*"(game|app|author)/)");
    std::vector<std::string> wrong;
    const std::filesystem::path engine = std::filesystem::path(TIDY_SOURCE_DIR) / "engine";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(engine)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        int lineNumber = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNumber;
            if (std::regex_search(line, include)) {
                wrong.push_back(std::filesystem::relative(entry.path(), engine).string() + ":" +
                                std::to_string(lineNumber) + ": " + line);
            }
        }
    }
    EXPECT_TRUE(wrong.empty()) << Lines(wrong);
}

}  // namespace
