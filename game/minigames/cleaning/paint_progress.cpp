/*
 * Each frame sums the channel counters into a truncated percentage and keeps the raw total and
 * count, from which Text() later fills the format string. Text() therefore shows the last frame's
 * figures, and zeros before the first frame.
 */
#include "game/minigames/cleaning/paint_progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/scene/world.h"

void PaintProgress::OnFrame() {
    const eng::ChannelCounter::Totals totals = eng::ChannelCounter::Sum(counters, world());
    const int c = static_cast<int>(channel);
    // A channel outside 0..3 counts 0, which `inverse` then turns into the full total.
    long long count = (c >= 0 && c < 4) ? totals.count[static_cast<std::size_t>(c)] : 0;
    if (inverse) count = totals.total - count;
    total_ = totals.total;
    count_ = count;
    // Nothing counted reads 0 %, not 0 / 0.
    const double ratio =
        totals.total > 0
            ? std::clamp(static_cast<double>(count) / static_cast<double>(totals.total), 0.0, 1.0)
            : 0.0;
    const double scale = std::pow(10.0, std::max(decimalPlaces, 0));
    // Truncation keeps an unfinished surface from reading 100: 2 of 3 pixels at one decimal place
    // gives 66.6, not 66.7.
    percent = static_cast<float>(std::trunc(ratio * 100.0 * scale) / scale);
}

std::string PaintProgress::Text() const {
    std::string text = format;
    const auto replace = [&text](const std::string& token, const std::string& value) {
        // The search resumes behind the inserted value, so inserted text is not scanned again.
        for (std::size_t at = text.find(token); at != std::string::npos;
             at = text.find(token, at + value.size())) {
            text.replace(at, token.size(), value);
        }
    };
    replace("{TOTAL}", std::to_string(total_));
    replace("{COUNT}", std::to_string(count_));
    char digits[32];
    std::snprintf(digits, sizeof(digits), "%.*f", std::max(decimalPlaces, 0), static_cast<double>(percent));
    replace("{PERCENT}", digits);
    return text;
}
