/*
 * Loads a TrueType face with stb_truetype, rasterises its glyphs into one coverage page per pixel
 * size, and turns UTF-8 text into positioned quads. LoadFile checks the file and keeps its bytes
 * in a Face for as long as the font lives. Layout asks Atlas for the page of the rounded size,
 * which is built on first use and cached, then decodes the text, breaks it into lines, and places
 * each glyph from the metrics stored with the page. Sizes that differ from the page's are reached
 * by scaling its metrics, so no new page is made for a fraction of a pixel.
 */
#include "engine/render/font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/platform/application.h"

namespace eng {
namespace {

// Both ends are included: 0x20 to 0x7E is 95 code points.
struct CodeRange {
    std::uint32_t first;
    std::uint32_t last;
};

// Latin-1, dashes, quotes, bullet and ellipsis, the euro sign, the stars.
constexpr CodeRange kRanges[] = {{0x20, 0x7E},     {0xA0, 0xFF},     {0x2010, 0x2027},
                                 {0x20AC, 0x20AC}, {0x2605, 0x2606}, {0xFFFD, 0xFFFD}};

// One counter serves all fonts, so an id tells atlases apart even when a new one lands at the
// address of a destroyed one.
std::uint64_t NextAtlasId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

}  // namespace

// `info` keeps a pointer into the bytes of `data`, so `data` must not change or be reallocated
// once stbtt_InitFont has run. Moving the unique_ptr that owns a Face is fine, as the Face itself
// stays put.
struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

// Malformed input does not stop the decoding: a bad byte becomes U+FFFD and reading resumes at the
// very next byte. The bytes E2 82 41 give U+FFFD, U+FFFD and 'A', so the good letter after a
// cut-off sequence survives.
std::vector<std::uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<std::uint32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        int extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            // The bounds test comes first, so a sequence cut off by the end of the text is
            // rejected without reading past it.
            if (i + static_cast<std::size_t>(k) >= n || (s[i + static_cast<std::size_t>(k)] & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then
            // 0x20AC, the euro sign.
            cp = (cp << 6) | (s[i + static_cast<std::size_t>(k)] & 0x3F);
        }
        if (!valid) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

const GlyphAtlas::Glyph* GlyphAtlas::Find(std::uint32_t codepoint) const {
    auto found = glyphs.find(codepoint);
    return found != glyphs.end() ? &found->second : nullptr;
}

namespace {
// The content's own copy of a face (the browser build packs one there), else the system's.
std::string ContentOrSystemFont(const std::string& fileName) {
    const std::string own = Application::contentPath() + "/fonts/" + fileName;
    std::error_code error;
    // The emptiness test keeps an unset content path from turning into "/fonts/..." at the root of
    // the disk. The error_code overload makes a failed lookup read as "not there" instead of
    // throwing. The system path is returned unchecked; LoadFile reports it if it cannot be opened.
    if (!Application::contentPath().empty() && std::filesystem::is_regular_file(own, error)) return own;
    return "/usr/share/fonts/truetype/dejavu/" + fileName;
}
}  // namespace

std::string Font::DefaultPath() { return ContentOrSystemFont("DejaVuSans.ttf"); }

std::string Font::BoldPath() { return ContentOrSystemFont("DejaVuSans-Bold.ttf"); }

// Returns null and fills `whyNot` on failure; on success `whyNot` is left as it was. For a font
// collection the first face is taken.
std::unique_ptr<Font> Font::LoadFile(const std::string& path, std::string& whyNot) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        whyNot = path + ": cannot open the font";
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
    if (face->data.size() < 12 || offset < 0 || stbtt_InitFont(&face->info, face->data.data(), offset) == 0) {
        whyNot = path + ": not a TrueType font";
        return nullptr;
    }
    return std::unique_ptr<Font>(new Font(std::move(face)));
}

Font::Font(std::unique_ptr<Face> face) : face_(std::move(face)) {}
// Defined here because deleting the Face through its unique_ptr needs the complete type.
Font::~Font() = default;

// The size is clamped, so the atlas may differ from what was asked for; callers must scale by its
// pixelSize, as Layout does. The returned reference survives the making of other sizes, since the
// map holds pointers to the atlases.
const GlyphAtlas& Font::Atlas(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, kMaxAtlasSize);
    auto found = atlases_.find(pixelSize);
    if (found != atlases_.end()) return *found->second;

    auto atlas = std::make_unique<GlyphAtlas>();
    atlas->id = NextAtlasId();
    atlas->pixelSize = pixelSize;
    const float scale = stbtt_ScaleForMappingEmToPixels(&face_->info, static_cast<float>(pixelSize));
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &lineGap);
    atlas->ascent = static_cast<float>(ascent) * scale;
    // The font gives the descent as a negative number; it is stored as a positive distance below
    // the baseline.
    atlas->descent = static_cast<float>(-descent) * scale;
    atlas->lineGap = static_cast<float>(lineGap) * scale;

    std::vector<stbtt_pack_range> ranges;
    std::vector<std::vector<stbtt_packedchar>> packed;
    // All the buffers are made before the next loop takes their addresses, and they must stay
    // unchanged until the quads have been read from them.
    for (const CodeRange& r : kRanges) packed.emplace_back(r.last - r.first + 1);
    for (std::size_t i = 0; i < std::size(kRanges); ++i) {
        stbtt_pack_range range{};
        // STBTT_POINT_SIZE makes the packer map the em square to pixelSize, the same rule as
        // `scale` above; a plain size would mean the height from ascent to descent, and glyphs and
        // line metrics would disagree.
        range.font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
        range.first_unicode_codepoint_in_range = static_cast<int>(kRanges[i].first);
        range.num_chars = static_cast<int>(packed[i].size());
        range.chardata_for_range = packed[i].data();
        ranges.push_back(range);
    }
    // Grow the page until everything fits.
    for (int side = 256;; side *= 2) {
        atlas->width = side;
        atlas->height = side;
        atlas->coverage.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
        stbtt_pack_context context;
        // Rows are tightly packed (stride 0), with one pixel of padding between glyphs so that
        // filtered sampling does not pick up a neighbour.
        if (stbtt_PackBegin(&context, atlas->coverage.data(), side, side, 0, 1, nullptr) == 0) continue;
        stbtt_PackSetOversampling(&context, 1, 1);
        const int ok = stbtt_PackFontRanges(&context, face_->data.data(), 0, ranges.data(),
                                            static_cast<int>(ranges.size()));
        stbtt_PackEnd(&context);
        // The sides tried are 256, 512, 1024, 2048 and 4096; the search ends at 4096 whatever the
        // packer reports.
        if (ok != 0 || side >= 4096) break;
    }

    for (std::size_t i = 0; i < std::size(kRanges); ++i) {
        for (std::uint32_t cp = kRanges[i].first; cp <= kRanges[i].last; ++cp) {
            const int index = static_cast<int>(cp - kRanges[i].first);
            const int fontGlyph = stbtt_FindGlyphIndex(&face_->info, static_cast<int>(cp));
            // A character left out here makes Find return null, and Layout then shows '?' for it.
            // The space is exempt, as otherwise question marks would stand between words.
            if (fontGlyph == 0 && cp != 0x20) continue;  // the font lacks it
            float x = 0.0f;
            float y = 0.0f;
            stbtt_aligned_quad q;
            // The pen starts at 0,0 for each glyph, so the quad comes out as offsets from the pen
            // position on the baseline, with y downward. The final 0 turns off rounding to whole
            // pixels.
            stbtt_GetPackedQuad(packed[i].data(), atlas->width, atlas->height, index, &x, &y, &q, 0);
            GlyphAtlas::Glyph glyph;
            glyph.uvMin = {q.s0, q.t0};
            glyph.uvMax = {q.s1, q.t1};
            glyph.offsetMin = {q.x0, q.y0};
            glyph.offsetMax = {q.x1, q.y1};
            glyph.advance = packed[i][static_cast<std::size_t>(index)].xadvance;
            glyph.fontGlyph = fontGlyph;
            atlas->glyphs.emplace(cp, glyph);
        }
    }
    const GlyphAtlas& made = *atlas;
    atlases_.emplace(pixelSize, std::move(atlas));
    return made;
}

namespace {

struct Line {
    std::vector<std::uint32_t> text;
    float width = 0.0f;
};

}  // namespace

// Returns quads in the rect's coordinates, y up. The result points to an atlas owned by this font,
// so the font must outlive it. A size of zero or less gives an empty layout without an atlas. Text
// is not clipped: lines that do not fit run past the rect.
TextLayout Font::Layout(const std::string& utf8, float pixelSize, const Rect& rect, TextAlignment alignment) {
    TextLayout layout;
    if (pixelSize <= 0.0f) return layout;
    const GlyphAtlas& atlas = Atlas(static_cast<int>(std::lround(pixelSize)));
    layout.atlas = &atlas;
    // Makes up for the rounding and clamping of the atlas size: 12.4 uses the 12 pixel atlas at a
    // scale of about 1.033.
    const float scale = pixelSize / static_cast<float>(atlas.pixelSize);
    const float kern = stbtt_ScaleForMappingEmToPixels(&face_->info, static_cast<float>(atlas.pixelSize));

    auto glyphOf = [&atlas](std::uint32_t cp) {
        const GlyphAtlas::Glyph* g = atlas.Find(cp);
        return g != nullptr ? g : atlas.Find('?');
    };
    // Measures a run just as the placing loop below advances its pen, kerning included. The two
    // must stay in step, or centred and right-aligned lines would be off.
    auto advanceOf = [&](const std::vector<std::uint32_t>& text) {
        float width = 0.0f;
        int previous = 0;
        for (std::uint32_t cp : text) {
            const GlyphAtlas::Glyph* g = glyphOf(cp);
            if (g == nullptr) continue;
            if (previous != 0)
                width += static_cast<float>(stbtt_GetGlyphKernAdvance(&face_->info, previous, g->fontGlyph)) *
                         kern;
            width += g->advance;
            previous = g->fontGlyph;
        }
        return width * scale;
    };

    // Break into lines: at '\n', and between words where a line would pass the width.
    const float maxWidth = rect.size().x;
    std::vector<Line> lines;
    std::vector<std::uint32_t> paragraph;
    const std::vector<std::uint32_t> all = DecodeUtf8(utf8);
    // Fills lines greedily, word by word. The loop also runs for i equal to the size, so an empty
    // paragraph still yields one empty line and blank lines keep their height. A run of spaces
    // inside a line is kept, because the empty words between them each add a space.
    auto flushParagraph = [&] {
        Line line;
        std::size_t i = 0;
        while (i <= paragraph.size()) {
            std::size_t end = i;
            while (end < paragraph.size() && paragraph[end] != ' ') ++end;
            std::vector<std::uint32_t> candidate = line.text;
            if (!candidate.empty()) candidate.push_back(' ');
            candidate.insert(candidate.end(), paragraph.begin() + static_cast<std::ptrdiff_t>(i),
                             paragraph.begin() + static_cast<std::ptrdiff_t>(end));
            const float width = advanceOf(candidate);
            // A word that is too wide by itself stays whole on its own line, as an empty line
            // never wraps. The half pixel absorbs rounding: at a width of 100, a line of 100.4
            // stays and one of 100.6 breaks.
            if (!line.text.empty() && width > maxWidth + 0.5f) {
                line.width = advanceOf(line.text);
                lines.push_back(line);
                line.text.assign(paragraph.begin() + static_cast<std::ptrdiff_t>(i),
                                 paragraph.begin() + static_cast<std::ptrdiff_t>(end));
            } else {
                line.text = std::move(candidate);
            }
            i = end + 1;
        }
        line.width = advanceOf(line.text);
        lines.push_back(line);
        paragraph.clear();
    };
    for (std::uint32_t cp : all) {
        if (cp == '\n') {
            flushParagraph();
        } else if (cp != '\r') {
            paragraph.push_back(cp);
        }
    }
    // Flushes the text after the last newline. It runs for empty text too, so there is at least
    // one line and the `lines.size() - 1` below cannot wrap around.
    flushParagraph();
    layout.lineCount = static_cast<int>(lines.size());

    const float ascent = atlas.ascent * scale;
    const float descent = atlas.descent * scale;
    const float lineHeight = (atlas.ascent + atlas.descent + atlas.lineGap) * scale;
    // The gap below the last line is not counted: with ascent 15, descent 4 and gap 1, three lines
    // take 2 * 20 + 19 = 59.
    const float blockHeight = lineHeight * static_cast<float>(lines.size() - 1) + ascent + descent;

    // The alignments are numbered row by row, three to a row: 7 gives column 1 and row 2, lower
    // centre.
    const int column = static_cast<int>(alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(alignment) / 3;     // upper, middle, lower
    float top = rect.max.y;
    if (row == 1) top = rect.center().y + blockHeight * 0.5f;
    if (row == 2) top = rect.min.y + blockHeight;

    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float x = rect.min.x;
        if (column == 1) x = rect.center().x - line.width * 0.5f;
        if (column == 2) x = rect.max.x - line.width;
        const float baseline = top - ascent - lineHeight * static_cast<float>(l);
        int previous = 0;
        for (std::uint32_t cp : line.text) {
            const GlyphAtlas::Glyph* g = glyphOf(cp);
            if (g == nullptr) continue;
            if (previous != 0)
                x += static_cast<float>(stbtt_GetGlyphKernAdvance(&face_->info, previous, g->fontGlyph)) *
                     kern * scale;
            // A glyph without width, such as a space, adds no quad but still moves the pen.
            if (g->offsetMax.x > g->offsetMin.x) {
                GlyphQuad quad;
                // The atlas measures y downward from the baseline; the screen's y runs up.
                quad.min = {x + g->offsetMin.x * scale, baseline - g->offsetMax.y * scale};
                // With the baseline at 100 and offsets from -10 to 2, the quad spans y from 98 to
                // 110.
                quad.max = {x + g->offsetMax.x * scale, baseline - g->offsetMin.y * scale};
                // The v coordinates swap for the same reason: the quad's lower edge is the glyph's
                // bottom, which has the larger v in the page.
                quad.uvMin = {g->uvMin.x, g->uvMax.y};
                quad.uvMax = {g->uvMax.x, g->uvMin.y};
                layout.quads.push_back(quad);
            }
            x += g->advance * scale;
            previous = g->fontGlyph;
        }
    }
    return layout;
}

}  // namespace eng
