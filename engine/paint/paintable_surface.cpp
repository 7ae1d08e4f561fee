/*
 * Keeps two equally sized textures for a surface, a reference look and the painted copy that is
 * drawn, and keeps the counters that compare them up to date. Calls that need pixels go through
 * EnsureBuilt, which makes both textures together on first use. Paint lays stamps on the painted
 * copy and adds the resulting differences to the counters, while a reset or rebuild rewrites whole
 * textures and asks the counters for a full recount. Each path that writes painted pixels also
 * marks them changed, so that they get uploaded.
 */
#include "engine/paint/paintable_surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/paint/paint_counter.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace eng {
namespace {

constexpr int kFallbackSize = 256;

// Clamps before the conversion, since an out-of-range float cast to a byte is undefined. Adding
// 0.5 rounds to nearest: 0.5 gives 128 and 1.0 gives 255.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

Texture::Color32 ToColor32(const glm::vec4& c) {
    return {ToByte(c.x), ToByte(c.y), ToByte(c.z), ToByte(c.w)};
}

// Depends only on the tile's position, so a rebuild gives each tile the same shade again. Unsigned
// arithmetic lets the products wrap harmlessly.
std::uint32_t TileHash(int x, int y) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

// Square tiles with joints between them, each tile a little lighter or darker than the next,
// with a soft sheen towards its upper edge so that the grid reads as glazed tiles.
void FillTiles(Texture& t, const PaintableSurface& s) {
    // The clamps leave each tile at least one texel of face. With 32 and 2, rows and columns 0 and
    // 1 of a tile are joint and 2 to 31 are face.
    const int tile = std::max(2, s.tileTexels);
    const int line = std::clamp(s.lineTexels, 0, tile - 1);
    const Texture::Color32 joint = ToColor32(s.lineColor);
    for (int y = 0; y < t.height(); ++y) {
        for (int x = 0; x < t.width(); ++x) {
            const int tx = x % tile;
            const int ty = y % tile;
            std::uint8_t* p = t.data() + (static_cast<std::size_t>(y) * t.width() + x) * 4;
            if (tx < line || ty < line) {
                p[0] = joint.x, p[1] = joint.y, p[2] = joint.z, p[3] = joint.w;
                continue;
            }
            // The hash takes the tile's index, so a whole face shares one shade. Its low byte
            // becomes -1..1, which with a tileShade of 0.06 gives a factor of 0.94 to 1.06 before
            // the sheen.
            const float spread =
                (static_cast<float>(TileHash(x / tile, y / tile) & 0xff) / 255.0f - 0.5f) * 2.0f;
            const float sheen = 0.04f * static_cast<float>(ty) / static_cast<float>(tile);
            const float k = 1.0f + s.tileShade * spread + sheen;
            const glm::vec4 c = s.color;
            p[0] = ToByte(c.x * k), p[1] = ToByte(c.y * k), p[2] = ToByte(c.z * k), p[3] = ToByte(c.w);
        }
    }
}

// Smallest rectangle around both. An empty one is skipped so that its position cannot stretch the
// result. For example, {2, 3, 4, 4} and {10, 1, 2, 2} give {2, 1, 10, 6}.
PixelRect Union(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x0 = std::min(a.x, b.x);
    const int y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width);
    const int y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void PaintableSurface::OnCreate() {
    EnsureBuilt();
    if (auto* renderer = object().Find<MeshRenderer>()) renderer->SetTexture(painted_);
}

void PaintableSurface::Rebuild() {
    // EnsureBuilt does nothing while painted_ is set, so it must be cleared first. The renderer
    // shares ownership of the old texture and needs to be handed the new one.
    painted_.reset();
    reference_.reset();
    EnsureBuilt();
    if (auto* renderer = object().Find<MeshRenderer>()) renderer->SetTexture(painted_);
    for (const auto& counter : counters_) {
        if (counter) counter->Recount();
    }
}

void PaintableSurface::EnsureBuilt() {
    if (painted_) return;
    int w = textureWidth;
    int h = textureHeight;
    // One bad dimension replaces both: 0 x 320 becomes 256 x 256. The configured fields keep their
    // values, so width() and height() read the built texture instead.
    if (w < 1 || h < 1 || w > Texture::kMaxSize || h > Texture::kMaxSize) {
        Log::Error("PaintableSurface on '" + object().name() + "': texture size " + std::to_string(w) +
                   " x " + std::to_string(h) + " is outside 1.." + std::to_string(Texture::kMaxSize) +
                   "; using " + std::to_string(kFallbackSize) + " x " + std::to_string(kFallbackSize));
        w = h = kFallbackSize;
    }
    reference_ = std::make_unique<Texture>(w, h, ToColor32(color));
    if (look == SurfaceLook::Tiles) FillTiles(*reference_, *this);
    reference_->TakeChanges();  // never uploaded: the reference is not drawn
    painted_ = std::make_shared<Texture>(w, h);
    std::memcpy(painted_->data(), reference_->data(), static_cast<std::size_t>(w) * h * 4);
    painted_->MarkChanged({0, 0, w, h});
}

Texture& PaintableSurface::texture() {
    EnsureBuilt();
    return *painted_;
}

const Texture& PaintableSurface::reference() {
    EnsureBuilt();
    return *reference_;
}

const std::shared_ptr<Texture>& PaintableSurface::sharedTexture() {
    EnsureBuilt();
    return painted_;
}

// Const, so it cannot build: before the first build it reports the configured size, afterwards the
// texture's own.
int PaintableSurface::width() const { return painted_ ? painted_->width() : textureWidth; }
int PaintableSurface::height() const { return painted_ ? painted_->height() : textureHeight; }

void PaintableSurface::SetReference(const Texture& look) {
    EnsureBuilt();
    // Checked before any pixel is copied, because the copy below takes its length from `look`.
    if (look.width() != reference_->width() || look.height() != reference_->height()) {
        throw std::invalid_argument("PaintableSurface::SetReference: a " + std::to_string(look.width()) +
                                    " x " + std::to_string(look.height()) + " look for a " +
                                    std::to_string(reference_->width()) + " x " +
                                    std::to_string(reference_->height()) + " surface");
    }
    std::memcpy(reference_->data(), look.data(), static_cast<std::size_t>(look.width()) * look.height() * 4);
    ResetToReference();
}

void PaintableSurface::ResetToReference() {
    EnsureBuilt();
    std::memcpy(painted_->data(), reference_->data(), static_cast<std::size_t>(width()) * height() * 4);
    painted_->MarkChanged({0, 0, width(), height()});
    for (const auto& counter : counters_) {
        if (counter) counter->Recount();
    }
}

glm::vec2 PaintableSurface::texelsPerWorldUnit() const {
    const glm::vec3 scale = glm::abs(transform().worldScale());
    // Absolute values keep a mirrored object's density positive. 512 texels over a size of 1 at
    // world scale 4 give 128 per unit; an extent of zero gives 0 instead of a division by zero.
    const glm::vec2 extent = glm::abs(size) * glm::vec2(scale.x, scale.z);
    const auto density = [](int texels, float length) {
        return length > 0.0f ? static_cast<float>(texels) / length : 0.0f;
    };
    return {density(width(), extent.x), density(height(), extent.y)};
}

void PaintableSurface::Paint(const BrushStamp* stamps, std::size_t count) {
    EnsureBuilt();
    // Expired counters go first, because from here on tallies and counters are paired by index.
    counters_.erase(std::remove_if(counters_.begin(), counters_.end(), [](const auto& c) { return !c; }),
                    counters_.end());
    std::vector<StampTally>& tallies = tallies_;
    tallies.clear();
    for (const auto& counter : counters_)
        tallies.push_back({counter->thresholdLevel(), counter->countsChannels(), {}});
    // The same tallies go through every stamp, so a pixel hit twice contributes both changes,
    // which add up to its final state minus its first.
    PixelRect all;
    for (std::size_t i = 0; i < count; ++i) {
        all = Union(all, ApplyStamp(*painted_, *reference_, stamps[i], tallies.data(), tallies.size()));
    }
    if (all.empty()) return;
    // The delta is signed: 30 matches lost and 10 gained turn a count of 900 into 880 without a
    // recount.
    for (std::size_t k = 0; k < counters_.size(); ++k) counters_[k]->counts_ += tallies[k].delta;
    painted_->MarkChanged(all);
}

void PaintableSurface::Register(PaintCounter& counter) {
    // A counter listed twice would have each stroke's delta added twice.
    for (const auto& c : counters_) {
        if (c.get() == &counter) return;
    }
    counters_.emplace_back(&counter);
}

void PaintableSurface::Unregister(PaintCounter& counter) {
    counters_.erase(std::remove_if(counters_.begin(), counters_.end(),
                                   [&counter](const auto& c) { return !c || c.get() == &counter; }),
                    counters_.end());
}

}  // namespace eng
