/*
 * Keeps the number of pixels that match a surface's reference, starting from a full count when
 * enabled and resetting to zero when disabled.
 */
#include "engine/paint/paint_counter.h"

#include <algorithm>
#include <cmath>

#include "engine/paint/paintable_surface.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace eng {

void PaintCounter::OnEnabled() {
    if (!surface) surface = Ref<PaintableSurface>(object().Find<PaintableSurface>());
    // Registering lets the surface reach this counter for later stamps; the full count gives those
    // changes their starting point.
    if (surface) surface->Register(*this);
    Recount();
}

void PaintCounter::OnDisabled() {
    if (surface) surface->Unregister(*this);
    counts_ = {};
    total_ = 0;
}

int PaintCounter::thresholdLevel() const {
    // Converts to steps of an 8-bit channel: 0.1 gives 25.5, which lround takes to 26.
    return static_cast<int>(std::lround(std::clamp(threshold, 0.0f, 1.0f) * 255.0f));
}

void PaintCounter::Recount() {
    counts_ = {};
    total_ = 0;
    if (!surface) return;
    PaintableSurface& s = *surface;
    const Texture& painted = s.texture();
    total_ = static_cast<std::int64_t>(painted.width()) * painted.height();
    counts_ = CountMatches(painted, s.reference(), {0, 0, painted.width(), painted.height()},
                           thresholdLevel(), countsChannels());
}

float ChangeCounter::ratio() const {
    if (total() <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(counts().all) / static_cast<double>(total()));
}

std::int64_t ChannelCounter::count(int channel) const {
    if (channel < 0 || channel > 3) return 0;
    return counts().channel[static_cast<std::size_t>(channel)];
}

ChannelCounter::Totals ChannelCounter::Sum(const std::vector<Ref<ChannelCounter>>& counters,
                                           const World& world) {
    Totals totals;
    const auto add = [&totals](const ChannelCounter& c) {
        totals.total += c.total();
        for (int i = 0; i < 4; ++i) totals.count[static_cast<std::size_t>(i)] += c.count(i);
    };
    // Just a list without entries selects the whole scene; a list of empty references sums to
    // zero. Listed counters need no isLive check, since disabling one zeroes its counts, but a
    // counter listed twice is added twice.
    if (counters.empty()) {
        for (const ChannelCounter* c : world.FindAllInScene<ChannelCounter>()) {
            if (c->isLive()) add(*c);
        }
        return totals;
    }
    for (const auto& c : counters) {
        if (c) add(*c);
    }
    return totals;
}

}  // namespace eng
