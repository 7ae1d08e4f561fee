#include "engine/render/pixel_image.h"

#include <stb/stb_image_write.h>

namespace eng {

bool WritePng(const std::string& path, const PixelImage& image) {
    if (image.width <= 0 || image.height <= 0) return false;
    const int stride = image.width * 4;
    // The last row first: PNG rows run from the top down.
    const std::uint8_t* lastRow = image.rgba.data() + static_cast<std::size_t>(image.height - 1) * stride;
    stbi_flip_vertically_on_write(0);
    return stbi_write_png(path.c_str(), image.width, image.height, 4, lastRow, -stride) != 0;
}

}  // namespace eng
