#pragma once
// The renderer: draws a World's scene and UI into an offscreen picture of the world's screen
// size, which the window then shows and screenshots read.
//
// One frame, called from the World's render hook (after OnAfterFrame):
//   1. the sky's gradient (the clear colour where there is no camera);
//   2. meshes: shadow map from the sun, opaque meshes lit with shadows, see-through meshes;
//   3. effects: lines, sprites, particles (ParticleSystem, BillboardSource components), unlit;
//   4. the UI canvas on top.
// The 3D scene is seen through the main camera (camera.h) or, without one, an object tagged
// "MainCamera" with a 60 degree field of view; with neither only the UI is drawn.
//
// Needs a current OpenGL 3.3 core (or ES 3.0) context, with its functions loaded, for its whole
// life. Scene objects are read during Render only; nothing is kept across frames but GPU copies
// of meshes, textures and glyph atlases, which go when their sources do.
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/render/frame_stats.h"
#include "engine/render/pixel_image.h"

namespace eng {

class World;
class GpuMeshCache;
class GpuTextureCache;
class MeshPass;
class EffectsPass;
class UiPass;
class SkyPass;
class RenderTarget;

struct RendererSettings {
    int msaaSamples = 4;  // 0 for none; lowered to what the driver offers
    int shadowMapSize = 2048;
    glm::vec4 clearColor{0.58f, 0.76f, 0.92f, 1.0f};  // behind the UI when there is no camera
    // The sky's gradient, sRGB: from a little above the horizon up, and straight down.
    glm::vec3 skyTop{0.32f, 0.58f, 0.92f};
    glm::vec3 skyBottom{0.8f, 0.9f, 0.97f};
    std::string fontPath;  // empty: Font::DefaultPath()
};

class Renderer {
public:
    // Throws RenderError when a shader or framebuffer cannot be made. A font that cannot be
    // loaded is one warning in the log; labels are then not drawn.
    explicit Renderer(const RendererSettings& settings = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Render(World& world);
    // Shows the last picture in the window's framebuffer (0), scaled to fit `drawable` pixels,
    // with darker bars where the aspect ratios differ.
    void Present(glm::ivec2 drawable) const;
    // The last picture, rows from the bottom up.
    PixelImage ReadPixels() const;

    const FrameStats& stats() const { return stats_; }
    int msaaSamples() const;
    // Where the picture lands inside a drawable of that size: x, y (from the bottom left),
    // width, height.
    glm::ivec4 PresentViewport(glm::ivec2 drawable) const;

private:
    RendererSettings settings_;
    std::unique_ptr<GpuMeshCache> meshes_;
    std::unique_ptr<GpuTextureCache> textures_;
    std::unique_ptr<RenderTarget> target_;
    std::unique_ptr<SkyPass> skyPass_;
    std::unique_ptr<MeshPass> meshPass_;
    std::unique_ptr<EffectsPass> effectsPass_;
    std::unique_ptr<UiPass> uiPass_;
    FrameStats stats_;
};

// The largest rectangle of `screen`'s aspect ratio centred in `drawable`: x, y, width, height.
glm::ivec4 FitViewport(glm::ivec2 screen, glm::ivec2 drawable);

}  // namespace eng
