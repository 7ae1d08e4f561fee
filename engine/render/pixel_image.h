#pragma once
// A picture read back from the GPU: RGBA, 8 bits a channel, rows from the bottom up (as screen
// points are: origin bottom left).
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace eng {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    glm::u8vec4 At(int x, int y) const {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                       static_cast<std::size_t>(x)) *
                                      4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// Writes `image` as a PNG (top row first, as the format wants). False when the file cannot be
// written.
bool WritePng(const std::string& path, const PixelImage& image);

}  // namespace eng
