// Textures that change at run time: the rectangles the renderer is told to upload.
#include "engine/graphics/texture.h"

#include <gtest/gtest.h>

namespace {

using eng::PixelRect;

TEST(TextureTest, ChangesCollectIntoFewRectanglesClippedToTheTexture) {
    eng::Texture texture(64, 32);
    EXPECT_EQ(texture.TakeChanges(), (std::vector<PixelRect>{{0, 0, 64, 32}})) << "new: all of it";
    EXPECT_TRUE(texture.TakeChanges().empty()) << "taken once";

    // A stroke of touching pixels grows one rectangle; a far one stays apart.
    for (int x = 10; x < 14; ++x) texture.SetPixel(x, 5, {255, 0, 0, 255});
    texture.SetPixel(50, 20, {0, 255, 0, 255});
    EXPECT_EQ(texture.TakeChanges(), (std::vector<PixelRect>{{10, 5, 4, 1}, {50, 20, 1, 1}}));

    texture.MarkChanged({60, -5, 10, 10});
    texture.SetPixel(100, 100, {1, 2, 3, 4});  // outside: ignored
    EXPECT_EQ(texture.TakeChanges(), (std::vector<PixelRect>{{60, 0, 4, 5}}));
    EXPECT_EQ(texture.GetPixel(100, 100), eng::Texture::Color32(0, 0, 0, 0));

    // Many scattered dabs fold into their bounding rectangle rather than a long list.
    for (int i = 0; i < 20; ++i) texture.SetPixel(i * 3, i % 2 == 0 ? 1 : 30, {9, 9, 9, 255});
    const auto many = texture.TakeChanges();
    ASSERT_LE(many.size(), 8u);
    int covered = 0;
    for (const PixelRect& r : many) covered += r.width * r.height;
    EXPECT_GE(covered, 20);
    EXPECT_EQ(texture.GetPixel(3, 30), eng::Texture::Color32(9, 9, 9, 255));
}

TEST(TextureTest, ASizeOutsideTheLimitsIsRefused) {
    EXPECT_THROW(eng::Texture(0, 4), std::invalid_argument);
    EXPECT_THROW(eng::Texture(4, eng::Texture::kMaxSize + 1), std::invalid_argument);
    EXPECT_NE(eng::Texture(1, 1).id(), eng::Texture(1, 1).id());
}

}  // namespace
