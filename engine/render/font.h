#pragma once
// Text for the UI: a TrueType font, its glyphs rasterised into atlases (one per pixel size, made
// on first use), and the layout of a label inside its rectangle.
//
// Sizes are em sizes in pixels (a 48 px label has 48 px from one em to the next). The atlases
// cover Latin-1, typographic punctuation, the euro sign and the stars; other characters draw as
// '?'. An atlas is made once and never changes, so the GPU copy is uploaded once.
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/rect.h"
#include "engine/ui/text.h"

namespace eng {

struct GlyphAtlas {
    std::uint64_t id = 0;  // unique, for the GPU copy
    int pixelSize = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;  // width * height, row 0 at the top
    float ascent = 0.0f;                 // pixels above the baseline
    float descent = 0.0f;                // pixels below it (positive)
    float lineGap = 0.0f;

    struct Glyph {
        glm::vec2 uvMin{0.0f};  // texture coordinates, v down from the top row
        glm::vec2 uvMax{0.0f};
        glm::vec2 offsetMin{0.0f};  // from the pen on the baseline, pixels, y down
        glm::vec2 offsetMax{0.0f};
        float advance = 0.0f;
        int fontGlyph = 0;  // the font's glyph index, for kerning
    };
    std::map<std::uint32_t, Glyph> glyphs;

    const Glyph* Find(std::uint32_t codepoint) const;
};

struct GlyphQuad {
    glm::vec2 min{0.0f};  // screen pixels, origin bottom left
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
};

struct TextLayout {
    const GlyphAtlas* atlas = nullptr;  // owned by the font
    std::vector<GlyphQuad> quads;
    int lineCount = 0;
};

class Font {
public:
    // nullptr when the file is missing or not a TrueType font (the reason in `whyNot`).
    // The heavier face of titles and numbers: content/fonts/DejaVuSans-Bold.ttf, else the system's.
    static std::string BoldPath();
    static std::unique_ptr<Font> LoadFile(const std::string& path, std::string& whyNot);
    // The UI's face: content/fonts/DejaVuSans.ttf when the content has one, else the system's
    // DejaVu Sans.
    static std::string DefaultPath();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The atlas for `pixelSize` (clamped to 4..kMaxAtlasSize); made on first use.
    const GlyphAtlas& Atlas(int pixelSize);
    static constexpr int kMaxAtlasSize = 160;

    // Lays `utf8` out in `rect` (screen pixels): lines break at '\n' and wrap between words at
    // the rectangle's width; the block is placed by `alignment`. Text that does not fit
    // overflows the rectangle rather than disappearing.
    TextLayout Layout(const std::string& utf8, float pixelSize, const Rect& rect, TextAlignment alignment);

private:
    struct Face;
    explicit Font(std::unique_ptr<Face> face);

    std::unique_ptr<Face> face_;
    std::map<int, std::unique_ptr<GlyphAtlas>> atlases_;
};

// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::vector<std::uint32_t> DecodeUtf8(const std::string& text);

}  // namespace eng
