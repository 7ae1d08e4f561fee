#pragma once
// The pixel work of painting, on plain textures: one brush stamp, and counting the pixels of a
// rectangle that match a reference texture. No scene knowledge; the components of this module
// (paintable_surface.h) call these.
//
// A stamp is an ellipse in texel space (a round brush on a surface whose texels are not square
// in the world stays round in the world). Inside `hardness` × radius it paints at full
// strength, then fades to nothing at the rim. Each pixel moves towards its target (the
// reference texture's pixel, or a colour) by strength × opacity; at full strength it becomes
// the target exactly.
//
// A pixel matches its reference when every channel differs by at most the threshold
// (0..255).
#include <array>
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/graphics/texture.h"

namespace eng {

// An irregular outline for decals: the rim's distance from the centre, as a fraction of the
// radius, varies with the angle (a few lobes with random phases), and the paint's strength
// varies a little inside. Made from a seed, so no two are alike; all within the radius.
struct BlotchShape {
    static constexpr int kLobes = 5;
    std::array<float, kLobes> amplitude{};
    std::array<float, kLobes> phase{};
    std::uint32_t grainSeed = 0;

    static BlotchShape FromSeed(std::uint32_t seed);
    // The rim at `angle` (radians), in 0..1 of the radius.
    float RimAt(float angle) const;
};

struct BrushStamp {
    glm::vec2 center{0.0f};  // texel coordinates; texel (x, y) covers [x, x + 1) x [y, y + 1)
    glm::vec2 radius{1.0f};  // in texels, along x and y
    float hardness = 0.5f;   // 0..1
    float opacity = 1.0f;    // 0..1
    bool towardsReference = true;
    Texture::Color32 color{0, 0, 0, 255};  // the target when not towards the reference
    const BlotchShape* blotch = nullptr;   // nullptr: a round stamp
};

// The texels a stamp may touch, clipped to a texture of `width` x `height`.
PixelRect StampBounds(const BrushStamp& stamp, int width, int height);

// Counts of matching pixels.
struct MatchCounts {
    std::int64_t all = 0;                   // every channel within the threshold
    std::array<std::int64_t, 4> channel{};  // red, green, blue, alpha, each on its own

    MatchCounts& operator+=(const MatchCounts& o);
    MatchCounts& operator-=(const MatchCounts& o);
    bool operator==(const MatchCounts&) const = default;
};

// What a stamp changed in a count: `delta` receives, for every pixel the stamp wrote, its
// matches after the stamp minus its matches before, at `threshold` (0..255).
struct StampTally {
    int threshold = 0;
    bool perChannel = false;
    MatchCounts delta;
};

// Paints one stamp onto `painted` (its reference: `reference`, the same size), keeping the
// tallies in the same pass. Does not mark the texture changed: the caller does, once for a
// whole stroke. Returns the bounds painted.
PixelRect ApplyStamp(Texture& painted, const Texture& reference, const BrushStamp& stamp,
                     StampTally* tallies = nullptr, std::size_t tallyCount = 0);

// `rect` must lie inside both textures (same size). Only `all` is counted unless
// `perChannel`.
MatchCounts CountMatches(const Texture& painted, const Texture& reference, PixelRect rect, int threshold,
                         bool perChannel);

}  // namespace eng
