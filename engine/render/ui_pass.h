#pragma once
// The UI canvas, drawn over the 3D scene in screen pixels, back to front as ui_tree.h orders it:
// images (colour times the canvas groups' alpha, filled from the left up to fillAmount; shapes
// and icons from signed distances, with their soft drop shadows), text labels (with their
// outlines, in the regular or the bold face), and buttons' states: darker and a little smaller
// while pressed with the pointer over them, faded when not interactable, popping in with a
// spring when they appear. A button's scale applies to everything drawn inside it.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/font.h"
#include "engine/render/frame_stats.h"
#include "engine/render/gl.h"
#include "engine/render/gpu_cache.h"
#include "engine/render/shader.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_tree.h"

namespace eng {

class World;

// Colour multipliers of a button's image in its states.
struct ButtonTint {
    static constexpr glm::vec4 kPressed{0.78f, 0.78f, 0.78f, 1.0f};
    static constexpr glm::vec4 kDisabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class UiPass {
public:
    // `font` may be null: labels are then not drawn (the renderer said why once). `bold` may be
    // null too: bold labels then use `font`.
    explicit UiPass(std::unique_ptr<Font> font, std::unique_ptr<Font> bold = nullptr);
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    void Draw(World& world, glm::ivec2 screen, GpuTextureCache& textures, FrameStats& stats);

    struct UiVertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec4 shape{0.0f};  // kind (-1: a glyph), corner radius px, edge softness px, unused
        glm::vec2 size{0.0f};   // the whole shape's rectangle, px
    };

private:
    // A button's scale as drawn: it pops in when it appears and dips while pressed, easing with
    // a light spring. Kept by the pass alone (the game's taps see the button's own rectangle).
    struct ButtonMotion {
        Ref<Button> button;  // weak: the key is never followed once this reads empty
        float scale = 1.0f;
        float velocity = 0.0f;
        std::int64_t seenFrame = 0;
    };
    float ButtonScale(const Button& button, bool pressed, std::int64_t frame, float delta);

    GLuint AtlasTexture(const GlyphAtlas& atlas);
    void Flush(std::vector<UiVertex>& vertices, GLuint texture, FrameStats& stats);

    std::unique_ptr<Font> font_;
    std::unique_ptr<Font> bold_;
    std::unordered_map<const Button*, ButtonMotion> motions_;
    ShaderProgram program_;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    std::unordered_map<std::uint64_t, GLuint> atlasTextures_;
    std::vector<UiNode> nodes_;    // this frame's UI, reused from frame to frame
    std::vector<UiVertex> batch_;  // the batch being filled, reused likewise
};

}  // namespace eng
