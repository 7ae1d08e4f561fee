// The engine's modules stand on each other one way only, from engine/core at the bottom to
// engine/render at the top. This test reads every engine source and refuses an include of a
// module that is not below the includer in the table: a cycle would creep back one include at a
// time, and a reader could no longer learn the engine from the bottom up.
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
        {"geometry", {"core", "time", "input", "scene", "tween", "platform", "content", "physics", "graphics"}},
        {"anim", {"core", "time", "input", "scene", "tween", "platform", "content", "graphics", "ui"}},
        {"render",
         {"core", "time", "input", "scene", "tween", "platform", "content", "debug", "physics", "graphics",
          "camera", "ui", "paint", "geometry", "anim"}},
    };
    return allowed;
}

TEST(ModuleLayersTest, EveryEngineIncludePointsDownTheTable) {
    const std::filesystem::path engine = std::filesystem::path(TIDY_SOURCE_DIR) / "engine";
    const std::regex include(R"(^\s*#\s*include\s*"engine/([a-z_]+)/)");
    std::vector<std::string> wrong;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(engine)) {
        if (!entry.is_regular_file()) continue;
        const std::filesystem::path relative = std::filesystem::relative(entry.path(), engine);
        if (relative.begin() == relative.end() || std::next(relative.begin()) == relative.end()) continue;
        const std::string module = relative.begin()->string();  // files at engine/ itself register all
        const auto allowed = AllowedIncludes().find(module);
        if (allowed == AllowedIncludes().end()) {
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
    EXPECT_TRUE(wrong.empty()) << [&] {
        std::string all;
        for (const std::string& w : wrong) all += w + "\n";
        return all;
    }();
}

}  // namespace
