#pragma once
// A percentage meter over paint channel counters: the share of counted pixels whose chosen
// channel matches the reference (or, with `inverse`, does not), truncated to `decimalPlaces`.
// No game logic reads it; the debug overlay may show it.
#include <string>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/paint/paint_counter.h"
#include "engine/scene/component.h"

class PaintProgress : public eng::Component {
public:
    enum class ChannelType { Red = 0, Green = 1, Blue = 2, Alpha = 3 };

    std::vector<eng::Ref<eng::ChannelCounter>> counters;  // empty: every live channel counter
    ChannelType channel = ChannelType::Alpha;
    bool inverse = false;
    int decimalPlaces = 0;
    std::string format = "{PERCENT}";  // tokens "{TOTAL}", "{COUNT}", "{PERCENT}"
    float percent = 0.0f;

    std::vector<eng::Ref<eng::ChannelCounter>>& Counters() { return counters; }
    ChannelType& Channel() { return channel; }
    bool& Inverse() { return inverse; }
    int& DecimalPlaces() { return decimalPlaces; }
    std::string& Format() { return format; }

    void OnFrame() override;
    float GetCurrentProgress() const { return percent * 0.01f; }
    // `format` with its tokens filled in from the last frame's figures.
    std::string Text() const;

private:
    long long total_ = 0;
    long long count_ = 0;
};

ENG_ENUM_NAMES(PaintProgress::ChannelType, {PaintProgress::ChannelType::Red, "Red"},
               {PaintProgress::ChannelType::Green, "Green"}, {PaintProgress::ChannelType::Blue, "Blue"},
               {PaintProgress::ChannelType::Alpha, "Alpha"})
