/*
 * Keeps the pixels of a changeable texture in memory together with a short list of rectangles that
 * still have to be uploaded. Writes go through SetPixel or Fill, or directly to data() followed by
 * MarkChanged, and all of them end up in that list. TakeChanges hands the list over and empties
 * it.
 */
#include "engine/graphics/texture.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>

namespace eng {
namespace {

std::uint64_t NextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// The result is the bounding box, so it can also cover pixels that lie in neither rectangle.
PixelRect Union(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::min(a.x, b.x);
    const int y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width);
    const int y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Using <= makes rectangles that merely share an edge or corner count: (0, 0, 1, 1) and (1, 0, 1,
// 1) touch.
bool Touch(const PixelRect& a, const PixelRect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

}  // namespace

Texture::Texture(int width, int height, Color32 fill) : width_(width), height_(height), id_(NextTextureId()) {
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        throw std::invalid_argument("Texture: size " + std::to_string(width) + " x " +
                                    std::to_string(height) + " is outside 1.." + std::to_string(kMaxSize));
    }
    pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // This also marks the whole texture changed, so a new texture starts with a full upload
    // pending.
    Fill(fill);
}

Texture::Color32 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Texture::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = color.x;
    p[1] = color.y;
    p[2] = color.z;
    p[3] = color.w;
    MarkChanged({x, y, 1, 1});
}

void Texture::Fill(Color32 color) {
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = color.x;
        pixels_[i + 1] = color.y;
        pixels_[i + 2] = color.z;
        pixels_[i + 3] = color.w;
    }
    changes_.assign(1, {0, 0, width_, height_});
}

void Texture::MarkChanged(PixelRect rect) {
    const int x0 = std::max(rect.x, 0);
    const int y0 = std::max(rect.y, 0);
    const int x1 = std::min(rect.x + rect.width, width_);
    const int y1 = std::min(rect.y + rect.height, height_);
    if (x1 <= x0 || y1 <= y0) return;
    PixelRect clipped{x0, y0, x1 - x0, y1 - y0};
    // Merge with every rectangle it touches, so a brush stroke stays one growing rectangle.
    for (bool merged = true; merged;) {
        // The scan restarts after each merge because erase invalidates the iterator and the grown
        // rectangle may reach ones already passed. With (0, 0, 2, 2) and (4, 0, 2, 2) listed,
        // adding (2, 0, 2, 2) leaves one rectangle, (0, 0, 6, 2).
        merged = false;
        for (auto it = changes_.begin(); it != changes_.end(); ++it) {
            if (Touch(*it, clipped)) {
                clipped = Union(*it, clipped);
                changes_.erase(it);
                merged = true;
                break;
            }
        }
    }
    changes_.push_back(clipped);
    // A ninth separate rectangle collapses the list into one bounding box, trading some extra
    // upload for a bounded count.
    if (changes_.size() > kMaxChangeRects) {
        PixelRect all = changes_.front();
        for (const PixelRect& r : changes_) all = Union(all, r);
        changes_.assign(1, all);
    }
}

std::vector<PixelRect> Texture::TakeChanges() {
    std::vector<PixelRect> taken;
    taken.swap(changes_);
    return taken;
}

}  // namespace eng
