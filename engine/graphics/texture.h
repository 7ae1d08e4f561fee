#pragma once
// A texture that code may change while the game runs (painted stains, generated patterns).
//
// Pixels are RGBA, 8 bits a channel, rows from the bottom up (texture coordinate (0, 0) is
// pixel (0, 0)). Whoever changes pixels says which rectangle changed; the renderer uploads only
// the changed rectangles before it next draws the texture.
//
// Owned through shared_ptr by whoever made it; a MeshRenderer or SpriteRenderer shares it.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace eng {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;
};

class Texture {
public:
    using Color32 = glm::u8vec4;

    // Throws std::invalid_argument for a size below 1 or above kMaxSize.
    Texture(int width, int height, Color32 fill = {255, 255, 255, 255});
    static constexpr int kMaxSize = 4096;

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint64_t id() const { return id_; }  // unique, never reused

    // Out-of-range pixels are ignored on write and read as transparent black.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);  // marks the pixel changed
    void Fill(Color32 color);                    // marks everything changed

    // Direct access for bulk writes: call MarkChanged with the rectangle written afterwards.
    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }
    // Clipped to the texture.
    void MarkChanged(PixelRect rect);

    // For the renderer: the changed rectangles since the last call (few and disjoint enough to
    // upload one by one), and forgets them.
    std::vector<PixelRect> TakeChanges();
    bool hasChanges() const { return !changes_.empty(); }

private:
    static constexpr std::size_t kMaxChangeRects = 8;

    int width_;
    int height_;
    std::uint64_t id_;
    std::vector<std::uint8_t> pixels_;
    std::vector<PixelRect> changes_;
};

}  // namespace eng
