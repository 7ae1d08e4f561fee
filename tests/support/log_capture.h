/*
 * A log sink appends each message it receives, with its level, to one list that the queries scan
 * afresh on each call.
 */
#pragma once
// Collects the log's lines while it lives, for tests that check what a slip reports.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace testing_support {

class LogCapture {
public:
    struct Line {
        eng::LogLevel level;
        std::string text;
    };

    LogCapture()
        : sink_([this](eng::LogLevel level, const std::string& text) {
              lines.push_back({level, text});
          }) {}

    // The match is case-sensitive and within a single line's text.
    bool Contains(const std::string& fragment) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
    }
    // Counts exactly this level, not more severe ones.
    int Count(eng::LogLevel level) const {
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return l.level == level; }));
    }

    std::vector<Line> lines;

private:
    // Declared after `lines`, so it is destroyed first and its callback can't outlive the vector
    // it fills.
    eng::ScopedLogSink sink_;
};

}  // namespace testing_support
