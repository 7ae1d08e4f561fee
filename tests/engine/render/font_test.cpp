// Text layout: where glyphs land in a label's rectangle. Needs the font file, no display.
#include "engine/render/font.h"

#include <gtest/gtest.h>

namespace {

// Returns null when the font cannot be loaded, and each caller then skips its test; the reason is
// dropped here.
std::unique_ptr<eng::Font> LoadDefaultFont() {
    std::string whyNot;
    auto font = eng::Font::LoadFile(eng::Font::DefaultPath(), whyNot);
    return font;
}

// The box starts inside out, so the first quad sets all its sides. A layout without quads leaves
// it so, with a negative size.
eng::Rect Bounds(const eng::TextLayout& layout) {
    eng::Rect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const auto& q : layout.quads) {
        r.min = glm::min(r.min, q.min);
        r.max = glm::max(r.max, q.max);
    }
    return r;
}

TEST(FontTest, AlignmentPlacesTheTextInItsRectangle) {
    auto font = LoadDefaultFont();
    if (!font) GTEST_SKIP() << "no DejaVu Sans on this machine";
    const eng::Rect rect{{100, 100}, {400, 300}};
    const struct {
        eng::TextAlignment alignment;
        int column;  // -1 left, 0 centre, 1 right
        int row;     // 1 upper, 0 middle, -1 lower
    } cases[] = {{eng::TextAlignment::UpperLeft, -1, 1},  {eng::TextAlignment::MiddleCenter, 0, 0},
                 {eng::TextAlignment::LowerRight, 1, -1}, {eng::TextAlignment::UpperCenter, 0, 1},
                 {eng::TextAlignment::MiddleLeft, -1, 0}, {eng::TextAlignment::LowerLeft, -1, -1}};
    for (const auto& c : cases) {
        const eng::Rect b = Bounds(font->Layout("Hello", 40.0f, rect, c.alignment));
        const std::string what = "alignment " + std::to_string(static_cast<int>(c.alignment));
        // Also stops the case when nothing was laid out, before the edges of an inside-out box are
        // compared.
        ASSERT_GT(b.size().x, 60.0f) << what;
        // The ink's edge or centre against the rectangle's; glyphs keep a little side bearing.
        const float x = c.column < 0   ? b.min.x - rect.min.x
                        : c.column > 0 ? b.max.x - rect.max.x
                                       : b.center().x - rect.center().x;
        // y grows upwards, so the upper edge is max.y and an upper row is measured from there.
        const float y = c.row > 0   ? b.max.y - rect.max.y
                        : c.row < 0 ? b.min.y - rect.min.y
                                    : b.center().y - rect.center().y;
        EXPECT_NEAR(x, 0.0f, 6.0f) << what;
        // Wider than the horizontal tolerance, as the ink of "Hello" has nothing below the
        // baseline and does not fill its line's height.
        EXPECT_NEAR(y, 0.0f, 12.0f) << what;
        EXPECT_GE(b.min.x, rect.min.x - 1.0f) << what;
        EXPECT_LE(b.max.x, rect.max.x + 1.0f) << what;
    }
}

TEST(FontTest, LinesBreakAtNewlinesAndWrapBetweenWords) {
    auto font = LoadDefaultFont();
    if (!font) GTEST_SKIP() << "no DejaVu Sans on this machine";
    const eng::Rect narrow{{0, 0}, {150, 400}};
    EXPECT_EQ(font->Layout("one", 30.0f, narrow, eng::TextAlignment::UpperLeft).lineCount, 1);
    EXPECT_EQ(font->Layout("one\ntwo", 30.0f, narrow, eng::TextAlignment::UpperLeft).lineCount, 2);
    const eng::TextLayout wrapped =
        font->Layout("tidy the plot now", 30.0f, narrow, eng::TextAlignment::UpperLeft);
    // Only a lower bound, because the exact number of lines depends on the font's glyph widths.
    EXPECT_GE(wrapped.lineCount, 2);
    EXPECT_LE(Bounds(wrapped).max.x, narrow.max.x + 1.0f) << "wrapped lines stay inside the width";
    // One word longer than the width overflows rather than vanishing.
    EXPECT_FALSE(font->Layout("Unbelievably", 60.0f, {{0, 0}, {50, 100}}, eng::TextAlignment::UpperLeft)
                     .quads.empty());
}

TEST(FontTest, CharactersOutsideTheAtlasDrawAsAQuestionMarkAndBadUtf8DoesNotStopTheLine) {
    auto font = LoadDefaultFont();
    if (!font) GTEST_SKIP() << "no DejaVu Sans on this machine";
    const eng::Rect rect{{0, 0}, {1000, 100}};
    const auto question = font->Layout("?", 30.0f, rect, eng::TextAlignment::UpperLeft);
    const auto unknown =
        font->Layout("\xE4\xB8\xAD", 30.0f, rect, eng::TextAlignment::UpperLeft);  // a CJK sign
    // The three bytes encode one character, so they must give one quad and not one for each byte.
    ASSERT_EQ(unknown.quads.size(), 1u);
    // The same corner in the atlas means the same glyph picture as the question mark's.
    EXPECT_EQ(unknown.quads[0].uvMin, question.quads[0].uvMin);
    // The literal is split because "b" is a hex digit and would otherwise join the \xFF escape.
    // The invalid byte gets a quad of its own between "a" and "b", which makes 3.
    EXPECT_EQ(font->Layout("a\xFF"
                           "b",
                           30.0f, rect, eng::TextAlignment::UpperLeft)
                  .quads.size(),
              3u);
    // Two bytes: 0x03 shifted left by 6, plus 0x29, is 0xE9. Three bytes: 0x2000 + 0x600 + 0x05 is
    // 0x2605.
    EXPECT_EQ(eng::DecodeUtf8("\xC3\xA9\xE2\x98\x85"), (std::vector<std::uint32_t>{0xE9, 0x2605}));
}

TEST(FontTest, AMissingFontFileIsReportedNotFatal) {
    std::string whyNot;
    EXPECT_EQ(eng::Font::LoadFile("/nonexistent/font.ttf", whyNot), nullptr);
    // The message names the path, so a caller can report which file was missing.
    EXPECT_NE(whyNot.find("/nonexistent/font.ttf"), std::string::npos);
}

}  // namespace
