#include "engine/render/ui_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <optional>

#include "engine/render/shader_sources.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_raycast.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_tree.h"

namespace eng {
namespace {

using QuadVertex = UiPass::UiVertex;

// The shader's shape kind of a glyph quad: its coverage is the atlas's red channel.
constexpr float kGlyphKind = -1.0f;

void PushRect(std::vector<QuadVertex>& out, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
              const glm::vec4& color, const glm::vec4& shape = glm::vec4(0.0f),
              glm::vec2 size = glm::vec2(0.0f)) {
    const QuadVertex a{min, uvMin, color, shape, size};
    const QuadVertex b{{max.x, min.y}, {uvMax.x, uvMin.y}, color, shape, size};
    const QuadVertex c{max, uvMax, color, shape, size};
    const QuadVertex d{{min.x, max.y}, {uvMin.x, uvMax.y}, color, shape, size};
    out.insert(out.end(), {a, b, c, a, c, d});
}

// The shader's number for an image's shape (see kUiFragment).
float ShapeKind(const Image& image) {
    switch (image.shape) {
        case ImageShape::Rectangle:
            return 0.0f;
        case ImageShape::Rounded:
            return 1.0f;
        case ImageShape::Circle:
            return 2.0f;
        case ImageShape::Star:
            return 3.0f;
        case ImageShape::Icon:
            return image.icon == UiIcon::None ? -1.0f : 10.0f + static_cast<float>(image.icon);
    }
    return 0.0f;
}

// The shadow's colour: a soft, slightly blue dark, so it reads on grass and on white cards.
constexpr glm::vec4 kShadowColor{0.02f, 0.03f, 0.08f, 0.32f};

// `rect` scaled by `scale` about `centre`.
Rect ScaledAbout(const Rect& rect, glm::vec2 centre, float scale) {
    return Rect{centre + (rect.min - centre) * scale, centre + (rect.max - centre) * scale};
}

// The button whose image shows pressed: held down by the pointer, which is still over it.
const Button* PressedButton(World& world) {
    // The raycast runs only while a button is held, so a frame without a press skips it.
    const UiInput* input = world.FindInScene<UiInput>();
    if (input == nullptr || !input->pressedButton()) return nullptr;
    const Button* pressed = input->pressedButton().get();
    const UiHit hit = RaycastUi(world, world.input().pointerPosition());
    return hit.button.get() == pressed ? pressed : nullptr;
}

// The order of the checks matters: a button that is not interactable looks disabled even while it
// is held. An object without a button, or whose Button component is disabled, keeps its image
// colour unchanged.
glm::vec4 TintOf(const SceneObject& object, const Button* pressed) {
    const Button* button = object.Find<Button>();
    if (button == nullptr || !button->enabled()) return glm::vec4(1.0f);
    if (!button->IsInteractable()) return ButtonTint::kDisabled;
    if (button == pressed) return ButtonTint::kPressed;
    return glm::vec4(1.0f);
}

}  // namespace

UiPass::UiPass(std::unique_ptr<Font> font, std::unique_ptr<Font> bold)
    : font_(std::move(font)),
      bold_(std::move(bold)),
      program_("ui", shaders::kUiVertex, shaders::kUiFragment) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, shape)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, size)));
    glBindVertexArray(0);
}

UiPass::~UiPass() {
    for (auto& [id, texture] : atlasTextures_) glDeleteTextures(1, &texture);
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

// Uploads an atlas once per id and returns the cached texture afterwards, so coverage changed
// under an id already seen would not reach the GPU. A first upload leaves the new texture bound,
// which does not disturb a pending batch because Flush binds its own.
GLuint UiPass::AtlasTexture(const GlyphAtlas& atlas) {
    auto found = atlasTextures_.find(atlas.id);
    if (found != atlasTextures_.end()) return found->second;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Coverage rows are tightly packed single bytes. With GL's default alignment of 4, a row 5
    // bytes wide would be read as 8 and the glyphs would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.coverage.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    atlasTextures_.emplace(atlas.id, texture);
    return texture;
}

void UiPass::Flush(std::vector<QuadVertex>& vertices, GLuint texture, FrameStats& stats) {
    if (vertices.empty()) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++stats.drawCalls;
    stats.uiQuads += static_cast<int>(vertices.size() / 6);
    vertices.clear();
}

float UiPass::ButtonScale(const Button& button, bool pressed, std::int64_t frame, float delta) {
    constexpr float kAppearScale = 0.6f;
    constexpr float kPressedScale = 0.92f;
    constexpr float kStiffness = 420.0f;
    constexpr float kDamping = 20.0f;
    auto [it, added] = motions_.try_emplace(&button);
    ButtonMotion& motion = it->second;
    // New, or back after a frame unseen (shown again), or another button at a reused address.
    if (added || motion.seenFrame < frame - 1 || motion.button.get() != &button) {
        motion = ButtonMotion{Ref<Button>(const_cast<Button*>(&button)), kAppearScale, 0.0f, frame};
    }
    if (motion.seenFrame != frame) {
        const float target = pressed ? kPressedScale : 1.0f;
        // A light spring, stepped in small pieces so a long frame cannot blow it up.
        for (float left = delta; left > 0.0f; left -= 1.0f / 240.0f) {
            const float dt = std::min(left, 1.0f / 240.0f);
            motion.velocity += (kStiffness * (target - motion.scale) - kDamping * motion.velocity) * dt;
            motion.scale += motion.velocity * dt;
        }
        motion.seenFrame = frame;
    }
    return motion.scale;
}

void UiPass::Draw(World& world, glm::ivec2 screen, GpuTextureCache& textures, FrameStats& stats) {
    CollectUiNodes(world, nodes_);
    const std::vector<UiNode>& nodes = nodes_;
    if (nodes.empty()) return;
    const Button* pressed = PressedButton(world);

    program_.Use();
    glUniform2f(program_.Uniform("uScreen"), static_cast<float>(screen.x), static_cast<float>(screen.y));
    glUniform1i(program_.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // One call per run of one atlas: shapes sample no texture, so they join whatever batch is
    // open, and only a label in another atlas (the bold face after the regular one) starts a new
    // call. Order is kept.
    std::vector<QuadVertex>& batch = batch_;
    batch.clear();
    GLuint batchTexture = textures.white();
    bool batchHasGlyphs = false;
    auto useAtlas = [&](GLuint texture) {
        if (texture != batchTexture && batchHasGlyphs) Flush(batch, batchTexture, stats);
        batchTexture = texture;
        batchHasGlyphs = true;
    };

    const std::int64_t frame = static_cast<std::int64_t>(world.clock().frameNumber());
    const float delta = std::clamp(world.clock().realDelta(), 0.0f, 1.0f / 20.0f);
    for (const UiNode& node : nodes) {
        const SceneObject& object = *node.object;
        const float alpha = std::clamp(node.group.alpha, 0.0f, 1.0f);
        if (alpha <= 0.0f) continue;
        // Drawn, an object shrinks or grows with its own scale and its UI ancestors' (each about
        // its rectangle's centre), and with the nearest button's motion at or above it.
        Rect r = node.screenRect;
        bool buttonSeen = false;
        for (const Transform* at = &object.transform(); at != nullptr; at = at->parent()) {
            const Button* button = buttonSeen ? nullptr : at->object().Find<Button>();
            const glm::vec3& own = at->localScale();
            const bool scaled = own.x != 1.0f || own.y != 1.0f;
            const bool moving = button != nullptr && button->enabled();
            if (!scaled && !moving) continue;
            const std::optional<Rect> around =
                at == &object.transform() ? std::optional<Rect>(node.screenRect) : ScreenRectOf(at->object());
            if (!around) break;  // above the canvas
            const glm::vec2 centre = (around->min + around->max) * 0.5f;
            if (scaled)
                r = Rect{centre + (r.min - centre) * glm::vec2(own),
                         centre + (r.max - centre) * glm::vec2(own)};
            if (moving) {
                r = ScaledAbout(r, centre, ButtonScale(*button, button == pressed, frame, delta));
                buttonSeen = true;
            }
        }
        const float scaleFactor = node.canvas->RootCanvas().ScaleFactor();
        if (const Image* image = object.Find<Image>(); image != nullptr && image->enabled()) {
            glm::vec4 color = image->color * TintOf(object, pressed);
            color.w *= alpha;
            const float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
            const float kind = ShapeKind(*image);
            const glm::vec2 size = r.size();
            if (color.w > 0.0f && fill > 0.0f && size.x > 0.0f && size.y > 0.0f && kind >= 0.0f) {
                const float radius = std::max(0.0f, image->cornerRadius) * scaleFactor;
                const float shadow = std::max(0.0f, image->shadow) * scaleFactor;
                if (shadow > 0.0f && kind > 0.0f) {
                    // The same shape, softened by the shadow's size and dropped by most of it.
                    const glm::vec2 grow(shadow, shadow);
                    const glm::vec2 drop(0.0f, -shadow * 0.6f);
                    glm::vec4 shade = kShadowColor;
                    shade.w *= color.w;
                    const glm::vec2 uvGrow = grow / size;
                    PushRect(batch, r.min - grow + drop,
                             {r.min.x + size.x * fill + grow.x + drop.x, r.max.y + grow.y + drop.y}, -uvGrow,
                             glm::vec2(fill, 1.0f) + uvGrow, shade, {kind, radius, shadow * 0.6f, 0.0f},
                             size);
                }
                PushRect(batch, r.min, {r.min.x + size.x * fill, r.max.y}, {0, 0}, {fill, 1}, color,
                         {kind, radius, 0.0f, 0.0f}, size);
            }
        }
        if (const Text* text = object.Find<Text>();
            text != nullptr && text->enabled() && font_ && !text->text.empty()) {
            glm::vec4 color = text->color;
            color.w *= alpha;
            if (color.w <= 0.0f) continue;
            // Letters are laid out at their own size in the label's own rectangle, then moved and
            // scaled with it: a popping button or a scale tween never asks for glyphs of a new
            // pixel size (each would rasterise a new atlas), it only stretches the quads.
            const Rect& own = node.screenRect;
            const glm::vec2 ownSize = own.size();
            const glm::vec2 stretch =
                ownSize.x > 0.0f && ownSize.y > 0.0f ? r.size() / ownSize : glm::vec2(1.0f);
            const float drawnScale = stretch.y;
            const float pixelSize = static_cast<float>(text->fontSize) * scaleFactor;
            if (!(pixelSize > 0.5f) || !(drawnScale > 0.01f)) continue;
            Font& face = text->bold && bold_ ? *bold_ : *font_;
            TextLayout layout = face.Layout(text->text, pixelSize, own, text->alignment);
            if (layout.atlas == nullptr || layout.quads.empty()) continue;
            if (stretch != glm::vec2(1.0f) || r.min != own.min) {
                for (GlyphQuad& q : layout.quads) {
                    q.min = r.min + (q.min - own.min) * stretch;
                    q.max = r.min + (q.max - own.min) * stretch;
                }
            }
            useAtlas(AtlasTexture(*layout.atlas));
            const glm::vec4 glyph(kGlyphKind, 0.0f, 0.0f, 0.0f);
            const float outline = std::max(0.0f, text->outline) * scaleFactor * drawnScale;
            if (outline > 0.0f && text->outlineColor.w > 0.0f) {
                // Sixteen offset copies in the outline's colour make a round outline of glyph
                // coverage, and a drop below it a shadow.
                glm::vec4 rim = text->outlineColor;
                rim.w *= alpha;
                constexpr int kSteps = 16;
                for (int k = 0; k < kSteps; ++k) {
                    const float a = 6.2831853f * static_cast<float>(k) / kSteps;
                    const glm::vec2 o(std::cos(a) * outline, std::sin(a) * outline);
                    for (const GlyphQuad& q : layout.quads)
                        PushRect(batch, q.min + o, q.max + o, q.uvMin, q.uvMax, rim, glyph);
                }
                const glm::vec2 drop(0.0f, -outline * 1.6f);
                glm::vec4 shade = rim;
                shade.w *= 0.6f;
                for (const GlyphQuad& q : layout.quads)
                    PushRect(batch, q.min + drop, q.max + drop, q.uvMin, q.uvMax, shade, glyph);
            }
            for (const GlyphQuad& q : layout.quads)
                PushRect(batch, q.min, q.max, q.uvMin, q.uvMax, color, glyph);
        }
    }
    // Buttons not drawn this frame are forgotten, so they pop in again when they come back.
    for (auto it = motions_.begin(); it != motions_.end();) {
        it = it->second.seenFrame < frame ? motions_.erase(it) : std::next(it);
    }
    Flush(batch, batchTexture, stats);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace eng
