#pragma once
// Counters over a PaintableSurface: how many of its pixels match the surface's reference state.
//
// A pixel matches when each of its channels differs from the reference's by at most
// `threshold` (0..1 of the channel's range). The counts are exact at all times: a counter
// counts the whole surface when it is enabled, and from then on each stamp on the surface adds
// the change of the pixels it wrote (their matches after minus before). Changing
// `threshold` of an enabled counter takes effect with Recount().
//
// ChangeCounter reports the ratio of matching pixels; ChannelCounter the matching count of
// each colour channel on its own, with the total.
//
//   { "type": "ChangeCounter", "threshold": 0.1 }   (surface: the one on its object)
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/paint/paint_pixels.h"
#include "engine/scene/component.h"

namespace eng {

class PaintableSurface;
class World;

class PaintCounter : public Component {
public:
    Ref<PaintableSurface> surface;  // authored, else the one on this object (found when enabled)
    float threshold = 0.1f;

    void OnEnabled() override;
    void OnDisabled() override;

    // Counts the whole surface again.
    void Recount();
    // The pixels counted: the surface's, while enabled with a surface; else 0.
    std::int64_t total() const { return total_; }

protected:
    const MatchCounts& counts() const { return counts_; }
    virtual bool countsChannels() const = 0;

private:
    friend class PaintableSurface;
    int thresholdLevel() const;

    MatchCounts counts_;
    std::int64_t total_ = 0;
};

class ChangeCounter : public PaintCounter {
public:
    // Matching pixels over the counted ones, 0..1; 0 while nothing is counted.
    float ratio() const;
    std::int64_t matching() const { return counts().all; }

protected:
    bool countsChannels() const override { return false; }
};

enum class PaintChannel { Red = 0, Green = 1, Blue = 2, Alpha = 3 };

class ChannelCounter : public PaintCounter {
public:
    // Pixels whose `channel` matches; 0 for a channel outside the four.
    std::int64_t count(int channel) const;

    struct Totals {
        std::int64_t total = 0;
        std::array<std::int64_t, 4> count{};
    };
    // The sum over `counters` (empty entries skipped); over every live ChannelCounter of
    // `world` when `counters` is empty.
    static Totals Sum(const std::vector<Ref<ChannelCounter>>& counters, const World& world);

protected:
    bool countsChannels() const override { return true; }
};

}  // namespace eng
