#pragma once
// Reading the event journals (analytics.jsonl, app-events.jsonl) back in tests.
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/file_system.h"

namespace testing_support {

// The file's lines; none when there is no file.
inline std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream in(eng::ReadTextFile(path).value_or(""));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A journal line without its "rt" field, compact, keys in written order: the part that says
// what was sent.
inline std::string WithoutRealTime(const std::string& line) {
    auto record = nlohmann::ordered_json::parse(line);
    record.erase("rt");
    return record.dump();
}

inline std::vector<std::string> ReadEvents(const std::string& path) {
    std::vector<std::string> events;
    for (const std::string& line : ReadLines(path)) events.push_back(WithoutRealTime(line));
    return events;
}

}  // namespace testing_support
