/*
 * Draws a world's UI as textured triangles in one vertex format. Each Draw collects the nodes,
 * then walks them in order, turning images into single rectangles and labels into one rectangle
 * per glyph. Rectangles gather in a shared batch that Flush uploads and draws whenever the shader
 * mode or texture changes, and once more at the end. Glyph atlases become textures on first use
 * and stay cached until the pass is destroyed. Construction, drawing and destruction all issue GL
 * calls, so each needs the GL context to be current.
 */
#include "engine/render/ui_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/shader_sources.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_raycast.h"
#include "engine/ui/ui_tree.h"

namespace eng {
namespace {

using QuadVertex = UiPass::UiVertex;

// Values of the shader's uMode: images draw with kSolid and the cache's white texture, labels with
// kGlyphs and an atlas texture.
constexpr int kSolid = 0;
constexpr int kGlyphs = 1;

// Appends two triangles, a-b-c and a-c-d, that share the diagonal from min to max. Flush relies on
// the six vertices per rectangle to count quads.
void PushRect(std::vector<QuadVertex>& out, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
              const glm::vec4& color) {
    const QuadVertex a{min, uvMin, color};
    const QuadVertex b{{max.x, min.y}, {uvMax.x, uvMin.y}, color};
    const QuadVertex c{max, uvMax, color};
    const QuadVertex d{{min.x, max.y}, {uvMin.x, uvMax.y}, color};
    out.insert(out.end(), {a, b, c, a, c, d});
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

UiPass::UiPass(std::unique_ptr<Font> font)
    : font_(std::move(font)), program_("ui", shaders::kUiVertex, shaders::kUiFragment) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    // The buffer must be bound before the attribute pointers are set, because each pointer call
    // records the current GL_ARRAY_BUFFER in the vertex array. Flush can then refill the same
    // buffer without describing the layout again.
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

// Draws the batch and empties it, keeping its capacity for the next one. It expects Draw to have
// set the program, vertex array and blend state already. An empty batch costs no draw call, which
// covers a mode switch before anything was pushed.
void UiPass::Flush(std::vector<QuadVertex>& vertices, int mode, GLuint texture, FrameStats& stats) {
    if (vertices.empty()) return;
    glUniform1i(program_.Uniform("uMode"), mode);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Respecifying the whole store on each flush lets the driver give it fresh memory instead of
    // waiting for an earlier draw that still reads the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++stats.drawCalls;
    stats.uiQuads += static_cast<int>(vertices.size() / 6);
    vertices.clear();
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
    // Alpha uses its own source factor so that an opaque target stays opaque: 0.5 over 1.0 gives
    // 0.5 + 1.0 * 0.5 = 1.0, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // Consecutive rectangles and consecutive glyphs of one atlas batch together; order is kept.
    std::vector<QuadVertex>& batch = batch_;
    batch.clear();
    int batchMode = kSolid;
    GLuint batchTexture = textures.white();
    // Must run before the rectangles it is meant for are pushed: on a change it flushes what was
    // gathered under the old mode and texture, then adopts the new ones.
    auto use = [&](int mode, GLuint texture) {
        if (mode == batchMode && texture == batchTexture) return;
        Flush(batch, batchMode, batchTexture, stats);
        batchMode = mode;
        batchTexture = texture;
    };

    for (const UiNode& node : nodes) {
        const SceneObject& object = *node.object;
        const float alpha = std::clamp(node.group.alpha, 0.0f, 1.0f);
        if (alpha <= 0.0f) continue;
        if (const Image* image = object.Find<Image>(); image != nullptr && image->enabled()) {
            glm::vec4 color = image->color * TintOf(object, pressed);
            // Alphas multiply: an opaque image on a disabled button (0.5) in a group at 0.5 is
            // drawn at 0.25.
            color.w *= alpha;
            const float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
            const Rect& r = node.screenRect;
            if (color.w > 0.0f && fill > 0.0f && r.size().x > 0.0f && r.size().y > 0.0f) {
                use(kSolid, textures.white());
                // Only the right edge moves with the fill: a 200 pixel wide image at 0.25 covers
                // its leftmost 50 pixels.
                PushRect(batch, r.min, {r.min.x + r.size().x * fill, r.max.y}, {0, 0}, {1, 1}, color);
            }
        }
        // Text comes after the image of the same object, so a label lies on top of its own
        // background.
        if (const Text* text = object.Find<Text>();
            text != nullptr && text->enabled() && font_ && !text->text.empty()) {
            glm::vec4 color = text->color;
            color.w *= alpha;
            if (color.w <= 0.0f) continue;
            // Letters grow with the object's scale, like its rectangle.
            const float pixelSize = static_cast<float>(text->fontSize) *
                                    node.canvas->RootCanvas().ScaleFactor() *
                                    std::abs(object.transform().worldScale().y);
            // Font size 20 at canvas scale 2 and object scale -0.5 gives 20 pixels, the sign being
            // dropped. Written as a negated comparison so that NaN is skipped along with sizes of
            // half a pixel or less.
            if (!(pixelSize > 0.5f)) continue;
            const TextLayout layout = font_->Layout(text->text, pixelSize, node.screenRect, text->alignment);
            if (layout.atlas == nullptr || layout.quads.empty()) continue;
            use(kGlyphs, AtlasTexture(*layout.atlas));
            for (const GlyphQuad& q : layout.quads) PushRect(batch, q.min, q.max, q.uvMin, q.uvMax, color);
        }
    }
    // The last batch is still pending here, since the loop flushes only on a change.
    Flush(batch, batchMode, batchTexture, stats);
    glDisable(GL_BLEND);
    // Depth clears obey the depth mask, so leaving it off would keep a later glClear from
    // resetting the depth buffer.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace eng
