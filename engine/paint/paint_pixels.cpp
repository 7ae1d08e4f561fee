#include "engine/paint/paint_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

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
        shape.amplitude[static_cast<std::size_t>(k)] =
            (0.12f + 0.3f * Unit(h)) / std::sqrt(static_cast<float>(k + 1));
        total += shape.amplitude[static_cast<std::size_t>(k)];
        h = Hash(h + 1u);
        shape.phase[static_cast<std::size_t>(k)] = kTwoPi * Unit(h);
    }
    // Keep the rim between 0.3 and 1 of the radius whatever the draw.
    const float scale = total > 0.7f ? 0.7f / total : 1.0f;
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

namespace {

// The compilers' portable vector types (SSE2 here, WebAssembly SIMD in the browser).
typedef float Floats4 __attribute__((vector_size(16)));
typedef std::int32_t Ints4 __attribute__((vector_size(16)));
typedef std::uint32_t Words4 __attribute__((vector_size(16)));
typedef std::uint16_t Halves8 __attribute__((vector_size(16)));
typedef std::uint8_t Bytes16 __attribute__((vector_size(16)));
typedef std::uint8_t Bytes8 __attribute__((vector_size(8)));

Bytes16 Load(const std::uint8_t* p) {
    Bytes16 v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

// 0xff in every byte whose channel is within t of the reference's, else 0.
Bytes16 ByteMatches(Bytes16 x, Bytes16 y, Bytes16 t) {
    const Bytes16 difference = (x > y ? x : y) - (x < y ? x : y);
    return reinterpret_cast<Bytes16>(difference <= t);
}

bool Matches(const std::uint8_t* p, const std::uint8_t* q, int t, int c) {
    return std::abs(p[c] - q[c]) <= t;
}

// Adds one pixel's matches (sign +1) or removes them (-1).
void TallyPixel(const std::uint8_t* p, const std::uint8_t* q, int t, bool perChannel, int sign,
                MatchCounts& out) {
    bool all = true;
    for (int c = 0; c < 4; ++c) {
        const bool m = Matches(p, q, t, c);
        all = all && m;
        if (perChannel && m) out.channel[static_cast<std::size_t>(c)] += sign;
    }
    if (all) out.all += sign;
}

// The strength (0..256) of a round stamp over its squared normalised distance, so that no
// pixel needs a square root; a stroke's stamps share one table.
constexpr int kSteps = 1024;
struct StrengthTable {
    float hardness = -1.0f;
    float opacity = -1.0f;
    std::array<std::uint16_t, kSteps + 2> w{};  // the last entry, 0, is outside the stamp
};

const StrengthTable& StrengthFor(float hardness, float opacity) {
    thread_local StrengthTable table;
    if (table.hardness != hardness || table.opacity != opacity) {
        table.hardness = hardness;
        table.opacity = opacity;
        for (int i = 0; i <= kSteps; ++i) {
            const float d = std::sqrt(std::min(1.0f, (static_cast<float>(i) + 0.5f) / kSteps));
            table.w[static_cast<std::size_t>(i)] =
                static_cast<std::uint16_t>(Falloff(d, hardness) * opacity * 256.0f + 0.5f);
        }
        table.w[kSteps + 1] = 0;
    }
    return table;
}

// All four channels of a pixel at once, in two 16-bit lanes a word: p (256 - w) + t w stays
// below 2^16 in each lane, so this is exactly the blend of each channel on its own.
std::uint32_t Blend(std::uint32_t p, std::uint32_t t, std::uint32_t w) {
    const std::uint32_t keep = 256 - w;
    const std::uint32_t rb = (((p & 0xff00ffu) * keep + (t & 0xff00ffu) * w + 0x800080u) >> 8) & 0xff00ffu;
    const std::uint32_t ag =
        ((((p >> 8) & 0xff00ffu) * keep + ((t >> 8) & 0xff00ffu) * w + 0x800080u) >> 8) & 0xff00ffu;
    return rb | (ag << 8);
}

// Two pixels (eight channels) of strengths w0 and w1 at once in 16-bit lanes: the same
// arithmetic as Blend.
Bytes8 Blend2(Bytes8 p, Bytes8 t, std::uint16_t w0, std::uint16_t w1) {
    const Halves8 w = {w0, w0, w0, w0, w1, w1, w1, w1};
    const Halves8 keep = (Halves8{} + 256) - w;
    const Halves8 mixed =
        (__builtin_convertvector(p, Halves8) * keep + __builtin_convertvector(t, Halves8) * w + 128) >> 8;
    return __builtin_convertvector(mixed, Bytes8);
}

// The changes of one tally over a run of four-pixel blocks of a row, in vector lanes until
// the row ends (or the byte lanes could overflow), then added to the tally.
struct BlockTally {
    Bytes16 threshold;
    Words4 allGained{};
    Words4 allLost{};
    Bytes16 gained{};
    Bytes16 lost{};
    int blocks = 0;

    void Add(Bytes16 before, Bytes16 after, Bytes16 ref, bool perChannel, MatchCounts& out) {
        const Bytes16 was = ByteMatches(before, ref, threshold);
        const Bytes16 is = ByteMatches(after, ref, threshold);
        allLost -= reinterpret_cast<Words4>(reinterpret_cast<Words4>(was) == 0xffffffffu);
        allGained -= reinterpret_cast<Words4>(reinterpret_cast<Words4>(is) == 0xffffffffu);
        if (perChannel) {
            lost -= was;  // +1 per matching channel (0xff is -1)
            gained -= is;
            if (++blocks == 255) Flush(out);
        }
    }
    void Flush(MatchCounts& out) {
        out.all += static_cast<std::int64_t>(allGained[0]) + allGained[1] + allGained[2] + allGained[3];
        out.all -= static_cast<std::int64_t>(allLost[0]) + allLost[1] + allLost[2] + allLost[3];
        for (int lane = 0; lane < 16; ++lane) {
            out.channel[static_cast<std::size_t>(lane % 4)] += static_cast<int>(gained[lane]) - lost[lane];
        }
        allGained = allLost = Words4{};
        gained = lost = Bytes16{};
        blocks = 0;
    }
};

struct StampRun {
    const BrushStamp& stamp;
    PixelRect bounds;
    float hardness;
    float opacity;
    std::size_t stride;
    std::uint8_t* out;
    const std::uint8_t* ref;
    std::uint32_t colour;
    StampTally* tallies;
    std::size_t tallyCount;
};

// Blends one pixel and keeps the tallies.
void PaintPixel(const StampRun& run, std::uint8_t* at, const std::uint8_t* refAt, std::uint32_t w,
                bool toReference) {
    std::uint32_t p;
    std::uint32_t t = run.colour;
    std::memcpy(&p, at, 4);
    if (toReference) std::memcpy(&t, refAt, 4);
    for (std::size_t k = 0; k < run.tallyCount; ++k) {
        TallyPixel(at, refAt, run.tallies[k].threshold, run.tallies[k].perChannel, -1, run.tallies[k].delta);
    }
    const std::uint32_t blended = Blend(p, t, w);
    std::memcpy(at, &blended, 4);
    for (std::size_t k = 0; k < run.tallyCount; ++k) {
        TallyPixel(at, refAt, run.tallies[k].threshold, run.tallies[k].perChannel, +1, run.tallies[k].delta);
    }
}

// The rows of one stamp; the shape and the target are fixed for the whole stamp, so the inner
// loop carries no test of them.
template <bool kBlotch, bool kReference>
void PaintRows(const StampRun& run) {
    constexpr std::size_t kMaxBlockTallies = 4;
    const BrushStamp& stamp = run.stamp;
    const StrengthTable* table = kBlotch ? nullptr : &StrengthFor(run.hardness, run.opacity);
    const float invX = 1.0f / stamp.radius.x;
    const float invY = 1.0f / stamp.radius.y;
    const PixelRect& r = run.bounds;
    // Four pixels at a time for round stamps (with up to four counters; more is the slow path).
    const bool blocks = !kBlotch && run.tallyCount <= kMaxBlockTallies;
    std::array<BlockTally, kMaxBlockTallies> blockTallies{};
    for (std::size_t k = 0; k < std::min(run.tallyCount, kMaxBlockTallies); ++k) {
        blockTallies[k].threshold = Bytes16{} + static_cast<std::uint8_t>(run.tallies[k].threshold);
    }
    std::uint8_t colourBytes[16];
    for (int i = 0; i < 4; ++i) std::memcpy(colourBytes + 4 * i, &run.colour, 4);
    const Bytes16 colours = Load(colourBytes);
    for (int y = r.y; y < r.y + r.height; ++y) {
        const float fy = (static_cast<float>(y) + 0.5f - stamp.center.y) * invY;
        const float fy2 = fy * fy;
        if (fy2 >= 1.0f) continue;
        // Only the columns inside the ellipse on this row.
        const float span = stamp.radius.x * std::sqrt(1.0f - fy2);
        const int x0 = std::max(r.x, static_cast<int>(std::floor(stamp.center.x - span - 0.5f)));
        const int x1 = std::min(r.x + r.width, static_cast<int>(std::ceil(stamp.center.x + span + 0.5f)));
        std::uint8_t* row = run.out + static_cast<std::size_t>(y) * run.stride;
        const std::uint8_t* refRow = run.ref + static_cast<std::size_t>(y) * run.stride;
        int x = x0;
        if (blocks) {
            // Pixels outside the ellipse take the table's last entry, 0, and stay as they are.
            const Floats4 lanes = {0.0f, 1.0f, 2.0f, 3.0f};
            const Floats4 one = {1.0f, 1.0f, 1.0f, 1.0f};
            const Ints4 outside = {kSteps + 1, kSteps + 1, kSteps + 1, kSteps + 1};
            for (; x + 4 <= x1; x += 4) {
                const Floats4 fx = (lanes + (static_cast<float>(x) + 0.5f - stamp.center.x)) * invX;
                const Floats4 d2 = fx * fx + fy2;
                const Ints4 index =
                    d2 < one ? __builtin_convertvector(d2 * static_cast<float>(kSteps), Ints4) : outside;
                const auto w = [&](int lane) { return table->w[static_cast<std::size_t>(index[lane])]; };
                std::uint8_t* at = row + static_cast<std::size_t>(x) * 4;
                const Bytes16 before = Load(at);
                const Bytes16 ref = Load(refRow + static_cast<std::size_t>(x) * 4);
                const Bytes16 target = kReference ? ref : colours;
                const Bytes8 low =
                    Blend2(__builtin_shufflevector(before, before, 0, 1, 2, 3, 4, 5, 6, 7),
                           __builtin_shufflevector(target, target, 0, 1, 2, 3, 4, 5, 6, 7), w(0), w(1));
                const Bytes8 high =
                    Blend2(__builtin_shufflevector(before, before, 8, 9, 10, 11, 12, 13, 14, 15),
                           __builtin_shufflevector(target, target, 8, 9, 10, 11, 12, 13, 14, 15), w(2), w(3));
                const Bytes16 after =
                    __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
                std::memcpy(at, &after, sizeof(after));
                for (std::size_t k = 0; k < run.tallyCount; ++k) {
                    blockTallies[k].Add(before, after, ref, run.tallies[k].perChannel, run.tallies[k].delta);
                }
            }
            for (std::size_t k = 0; k < run.tallyCount; ++k) blockTallies[k].Flush(run.tallies[k].delta);
        }
        float fx = (static_cast<float>(x) + 0.5f - stamp.center.x) * invX;
        for (; x < x1; ++x, fx += invX) {
            const float d2 = fx * fx + fy2;
            if (d2 >= 1.0f) continue;
            std::uint32_t w = 0;
            if constexpr (kBlotch) {
                const float d = std::sqrt(d2) / stamp.blotch->RimAt(std::atan2(fy, fx));
                if (d >= 1.0f) continue;
                const std::uint32_t h =
                    Hash(stamp.blotch->grainSeed ^ Hash(static_cast<std::uint32_t>(x) * 73856093u ^
                                                        static_cast<std::uint32_t>(y) * 19349663u));
                const float grain = 0.65f + 0.35f * Unit(h);
                w = static_cast<std::uint32_t>(Falloff(d, run.hardness) * grain * run.opacity * 256.0f +
                                               0.5f);
            } else {
                w = table->w[static_cast<std::size_t>(d2 * kSteps)];
            }
            if (w == 0) continue;
            PaintPixel(run, row + static_cast<std::size_t>(x) * 4, refRow + static_cast<std::size_t>(x) * 4,
                       w, kReference);
        }
    }
}

}  // namespace

PixelRect ApplyStamp(Texture& painted, const Texture& reference, const BrushStamp& stamp, StampTally* tallies,
                     std::size_t tallyCount) {
    const PixelRect r = StampBounds(stamp, painted.width(), painted.height());
    if (r.empty()) return r;
    const std::uint8_t colour[4] = {stamp.color.x, stamp.color.y, stamp.color.z, stamp.color.w};
    StampRun run{stamp,
                 r,
                 std::clamp(stamp.hardness, 0.0f, 1.0f),
                 std::clamp(stamp.opacity, 0.0f, 1.0f),
                 static_cast<std::size_t>(painted.width()) * 4,
                 painted.data(),
                 reference.data(),
                 0,
                 tallies,
                 tallies == nullptr ? 0 : tallyCount};
    std::memcpy(&run.colour, colour, 4);
    if (stamp.blotch != nullptr) {
        stamp.towardsReference ? PaintRows<true, true>(run) : PaintRows<true, false>(run);
    } else {
        stamp.towardsReference ? PaintRows<false, true>(run) : PaintRows<false, false>(run);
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

// A full recount runs at about the speed of reading the two textures.
void CountRowPlain(const std::uint8_t* a, const std::uint8_t* b, int pixels, int t, bool perChannel,
                   MatchCounts& out) {
    for (int i = 0; i < pixels; ++i) TallyPixel(a + 4 * i, b + 4 * i, t, perChannel, +1, out);
}

void CountRowAll(const std::uint8_t* a, const std::uint8_t* b, int pixels, int t, MatchCounts& out) {
    const Bytes16 tv = Bytes16{} + static_cast<std::uint8_t>(t);
    Words4 sum{};
    int i = 0;
    for (; i + 4 <= pixels; i += 4) {
        const Words4 m = reinterpret_cast<Words4>(ByteMatches(Load(a + 4 * i), Load(b + 4 * i), tv));
        sum -= reinterpret_cast<Words4>(m == 0xffffffffu);  // -1 per matching pixel
    }
    out.all += static_cast<std::int64_t>(sum[0]) + sum[1] + sum[2] + sum[3];
    CountRowPlain(a + 4 * i, b + 4 * i, pixels - i, t, false, out);
}

void CountRowChannels(const std::uint8_t* a, const std::uint8_t* b, int pixels, int t, MatchCounts& out) {
    const Bytes16 tv = Bytes16{} + static_cast<std::uint8_t>(t);
    Words4 sumAll{};
    std::int64_t channel[4] = {0, 0, 0, 0};
    int i = 0;
    while (i + 4 <= pixels) {
        // Byte counters hold up to 255 blocks before they are widened.
        Bytes16 perByte{};
        const int blocks = std::min((pixels - i) / 4, 255);
        for (int k = 0; k < blocks; ++k, i += 4) {
            const Bytes16 m = ByteMatches(Load(a + 4 * i), Load(b + 4 * i), tv);
            perByte -= m;  // +1 per matching channel (0xff is -1)
            sumAll -= reinterpret_cast<Words4>(reinterpret_cast<Words4>(m) == 0xffffffffu);
        }
        for (int lane = 0; lane < 16; ++lane) channel[lane % 4] += perByte[lane];
    }
    out.all += static_cast<std::int64_t>(sumAll[0]) + sumAll[1] + sumAll[2] + sumAll[3];
    for (std::size_t c = 0; c < 4; ++c) out.channel[c] += channel[c];
    CountRowPlain(a + 4 * i, b + 4 * i, pixels - i, t, true, out);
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
            CountRowAll(a, b, rect.width, threshold, counts);
        }
    }
    return counts;
}

}  // namespace eng
