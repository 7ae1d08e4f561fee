#pragma once
// The UI canvas, drawn over the 3D scene in screen pixels, back to front as ui_tree.h orders it:
// images (colour times the canvas groups' alpha, filled from the left up to fillAmount), text
// labels, and the tint of buttons (darker while pressed with the pointer over them, faded when
// not interactable).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/frame_stats.h"
#include "engine/render/gl.h"
#include "engine/render/gpu_cache.h"
#include "engine/render/shader.h"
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
    // `font` may be null: labels are then not drawn (the renderer said why once).
    explicit UiPass(std::unique_ptr<Font> font);
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    void Draw(World& world, glm::ivec2 screen, GpuTextureCache& textures, FrameStats& stats);

    struct UiVertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
    };

private:
    GLuint AtlasTexture(const GlyphAtlas& atlas);
    void Flush(std::vector<UiVertex>& vertices, int mode, GLuint texture, FrameStats& stats);

    std::unique_ptr<Font> font_;
    ShaderProgram program_;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    std::unordered_map<std::uint64_t, GLuint> atlasTextures_;
    std::vector<UiNode> nodes_;    // this frame's UI, reused from frame to frame
    std::vector<UiVertex> batch_;  // the batch being filled, reused likewise
};

}  // namespace eng
