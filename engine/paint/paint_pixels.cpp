#include "engine/paint/paint_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace eng {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// A small integer hash (for the grain inside decals and the shape from a seed).
std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

float Unit(std::uint32_t h) { return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff); }

// The fraction of the way to the target at normalised distance d (0 centre, 1 rim): full
// strength out to the hardness, then a smooth fall to zero.
float Falloff(float d, float hardness) {
    if (d <= hardness) return 1.0f;
    const float w = (1.0f - d) / (1.0f - hardness);
    return w * w * (3.0f - 2.0f * w);
}

}  // namespace

BlotchShape BlotchShape::FromSeed(std::uint32_t seed) {
    BlotchShape shape;
    std::uint32_t h = Hash(seed ^ 0x9e3779b9u);
    float total = 0.0f;
    for (int k = 0; k < kLobes; ++k) {
        h = Hash(h + 1u);
        // Low lobes dominate: the outline stays one blotch, not a star.
        shape.amplitude[static_cast<std::size_t>(k)] = (0.08f + 0.22f * Unit(h)) / static_cast<float>(k + 1);
        total += shape.amplitude[static_cast<std::size_t>(k)];
        h = Hash(h + 1u);
        shape.phase[static_cast<std::size_t>(k)] = kTwoPi * Unit(h);
    }
    // Keep the rim between 0.35 and 1 of the radius whatever the draw.
    const float scale = total > 0.65f ? 0.65f / total : 1.0f;
    for (float& a : shape.amplitude) a *= scale;
    shape.grainSeed = Hash(h + 7u);
    return shape;
}

float BlotchShape::RimAt(float angle) const {
    float rim = 1.0f;
    for (int k = 0; k < kLobes; ++k) {
        const auto i = static_cast<std::size_t>(k);
        rim -= amplitude[i] * (0.5f + 0.5f * std::sin(static_cast<float>(k + 1) * angle + phase[i]));
    }
    return rim;
}

PixelRect StampBounds(const BrushStamp& stamp, int width, int height) {
    const int x0 = std::max(0, static_cast<int>(std::floor(stamp.center.x - stamp.radius.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(stamp.center.y - stamp.radius.y)));
    const int x1 = std::min(width, static_cast<int>(std::ceil(stamp.center.x + stamp.radius.x)));
    const int y1 = std::min(height, static_cast<int>(std::ceil(stamp.center.y + stamp.radius.y)));
    if (x1 <= x0 || y1 <= y0 || !(stamp.radius.x > 0.0f) || !(stamp.radius.y > 0.0f)) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect ApplyStamp(Texture& painted, const Texture& reference, const BrushStamp& stamp) {
    const PixelRect r = StampBounds(stamp, painted.width(), painted.height());
    if (r.empty()) return r;
    const float hardness = std::clamp(stamp.hardness, 0.0f, 1.0f);
    const float opacity = std::clamp(stamp.opacity, 0.0f, 1.0f);
    const std::size_t stride = static_cast<std::size_t>(painted.width()) * 4;
    std::uint8_t* out = painted.data();
    const std::uint8_t* ref = reference.data();
    const std::uint8_t colour[4] = {stamp.color.x, stamp.color.y, stamp.color.z, stamp.color.w};
    for (int y = r.y; y < r.y + r.height; ++y) {
        const float fy = (static_cast<float>(y) + 0.5f - stamp.center.y) / stamp.radius.y;
        const float fy2 = fy * fy;
        if (fy2 >= 1.0f) continue;
        std::uint8_t* row = out + static_cast<std::size_t>(y) * stride;
        const std::uint8_t* refRow = ref + static_cast<std::size_t>(y) * stride;
        for (int x = r.x; x < r.x + r.width; ++x) {
            const float fx = (static_cast<float>(x) + 0.5f - stamp.center.x) / stamp.radius.x;
            const float d2 = fx * fx + fy2;
            if (d2 >= 1.0f) continue;
            float d = std::sqrt(d2);
            float grain = 1.0f;
            if (stamp.blotch != nullptr) {
                d /= stamp.blotch->RimAt(std::atan2(fy, fx));
                if (d >= 1.0f) continue;
                const std::uint32_t h =
                    Hash(stamp.blotch->grainSeed ^ Hash(static_cast<std::uint32_t>(x) * 73856093u ^
                                                        static_cast<std::uint32_t>(y) * 19349663u));
                grain = 0.65f + 0.35f * Unit(h);
            }
            const int w = static_cast<int>(Falloff(d, hardness) * grain * opacity * 256.0f + 0.5f);
            if (w <= 0) continue;
            std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
            const std::uint8_t* target =
                stamp.towardsReference ? refRow + static_cast<std::size_t>(x) * 4 : colour;
            for (int c = 0; c < 4; ++c) {
                p[c] = static_cast<std::uint8_t>((p[c] * (256 - w) + target[c] * w + 128) >> 8);
            }
        }
    }
    return r;
}

MatchCounts& MatchCounts::operator+=(const MatchCounts& o) {
    all += o.all;
    for (std::size_t c = 0; c < 4; ++c) channel[c] += o.channel[c];
    return *this;
}

MatchCounts& MatchCounts::operator-=(const MatchCounts& o) {
    all -= o.all;
    for (std::size_t c = 0; c < 4; ++c) channel[c] -= o.channel[c];
    return *this;
}

namespace {

// Kept branch-free so that the compiler vectorises it: a full recount runs at about the speed
// of reading the two textures.
std::uint32_t CountRowAll(const std::uint8_t* a, const std::uint8_t* b, int pixels, int t) {
    std::uint32_t n = 0;
    for (int i = 0; i < pixels; ++i) {
        const std::uint8_t* p = a + 4 * i;
        const std::uint8_t* q = b + 4 * i;
        const int d0 = std::abs(p[0] - q[0]);
        const int d1 = std::abs(p[1] - q[1]);
        const int d2 = std::abs(p[2] - q[2]);
        const int d3 = std::abs(p[3] - q[3]);
        n += static_cast<std::uint32_t>(std::max(std::max(d0, d1), std::max(d2, d3)) <= t);
    }
    return n;
}

void CountRowChannels(const std::uint8_t* a, const std::uint8_t* b, int pixels, int t, MatchCounts& out) {
    std::uint32_t n[4] = {0, 0, 0, 0};
    std::uint32_t all = 0;
    for (int i = 0; i < pixels; ++i) {
        const std::uint8_t* p = a + 4 * i;
        const std::uint8_t* q = b + 4 * i;
        const std::uint32_t m0 = std::abs(p[0] - q[0]) <= t;
        const std::uint32_t m1 = std::abs(p[1] - q[1]) <= t;
        const std::uint32_t m2 = std::abs(p[2] - q[2]) <= t;
        const std::uint32_t m3 = std::abs(p[3] - q[3]) <= t;
        n[0] += m0;
        n[1] += m1;
        n[2] += m2;
        n[3] += m3;
        all += m0 & m1 & m2 & m3;
    }
    out.all += all;
    for (std::size_t c = 0; c < 4; ++c) out.channel[c] += n[c];
}

}  // namespace

MatchCounts CountMatches(const Texture& painted, const Texture& reference, PixelRect rect, int threshold,
                         bool perChannel) {
    MatchCounts counts;
    if (rect.empty()) return counts;
    const std::size_t stride = static_cast<std::size_t>(painted.width()) * 4;
    const std::size_t offset = static_cast<std::size_t>(rect.x) * 4;
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        const std::uint8_t* a = painted.data() + static_cast<std::size_t>(y) * stride + offset;
        const std::uint8_t* b = reference.data() + static_cast<std::size_t>(y) * stride + offset;
        if (perChannel) {
            CountRowChannels(a, b, rect.width, threshold, counts);
        } else {
            counts.all += CountRowAll(a, b, rect.width, threshold);
        }
    }
    return counts;
}

}  // namespace eng
