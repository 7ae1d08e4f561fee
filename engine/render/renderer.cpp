/*
 * Draws a frame by running the passes in turn into one offscreen target, and shows that picture in
 * the window as a separate step. Render sizes and clears the target, works out the view once for
 * the scene passes, lets the UI draw over them and resolves the samples last. Present and
 * ReadPixels work on what the last Render left in the target, so Render has to come before them.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/effects_pass.h"
#include "engine/render/font.h"
#include "engine/render/gl.h"
#include "engine/render/gpu_cache.h"
#include "engine/render/mesh_pass.h"
#include "engine/render/render_target.h"
#include "engine/render/scene_view.h"
#include "engine/render/sky_pass.h"
#include "engine/render/ui_pass.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

// A failed load ends in a warning and a null font, which the constructor hands on to UiPass
// instead of throwing.
std::unique_ptr<Font> LoadUiFont(const std::string& path) {
    std::string whyNot;
    std::unique_ptr<Font> font = Font::LoadFile(path, whyNot);
    if (!font) Log::Warning("renderer: " + whyNot + "; text labels are not drawn");
    return font;
}

}  // namespace

glm::ivec4 FitViewport(glm::ivec2 screen, glm::ivec2 drawable) {
    // An empty screen would divide by zero below, so the drawable is given back whole.
    if (screen.x <= 0 || screen.y <= 0 || drawable.x <= 0 || drawable.y <= 0)
        return {0, 0, drawable.x, drawable.y};
    // The tighter axis decides. A 540 x 960 screen in a 1920 x 1080 drawable: min(3.56, 1.125) =
    // 1.125, so 608 x 1080 at x = (1920 - 608) / 2 = 656, y = 0.
    const double scale =
        std::min(static_cast<double>(drawable.x) / screen.x, static_cast<double>(drawable.y) / screen.y);
    const int width = std::max(1, static_cast<int>(std::lround(screen.x * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(screen.y * scale)));
    return {(drawable.x - width) / 2, (drawable.y - height) / 2, width, height};
}

// A shadow map setting outside 256 to 4096 is clamped, so 8192 becomes 4096. The bold face is
// loaded only beside the default font; with a custom fontPath UiPass gets null for it.
Renderer::Renderer(const RendererSettings& settings)
    : settings_(settings),
      meshes_(std::make_unique<GpuMeshCache>()),
      textures_(std::make_unique<GpuTextureCache>()),
      target_(std::make_unique<RenderTarget>(settings.msaaSamples)),
      skyPass_(std::make_unique<SkyPass>()),
      meshPass_(std::make_unique<MeshPass>(std::clamp(settings.shadowMapSize, 256, 4096))),
      effectsPass_(std::make_unique<EffectsPass>()),
      uiPass_(std::make_unique<UiPass>(
          LoadUiFont(settings.fontPath.empty() ? Font::DefaultPath() : settings.fontPath),
          settings.fontPath.empty() ? LoadUiFont(Font::BoldPath()) : nullptr)) {}

// Defined here because the header only forward-declares the types its unique_ptrs must delete.
Renderer::~Renderer() = default;

int Renderer::msaaSamples() const { return target_->samples(); }

void Renderer::Render(World& world) {
    const auto started = std::chrono::steady_clock::now();
    stats_ = {};
    // The cache keeps a running total, so the frame's uploads are the difference from this value.
    const std::uint64_t uploadedBefore = textures_->uploadedPixels();
    // At least 1 x 1, which also keeps the aspect ratio below from dividing by zero.
    const glm::ivec2 screen{std::max(world.screen().width, 1), std::max(world.screen().height, 1)};
    target_->Resize(screen);
    target_->BindForDrawing();
    // glClear obeys the depth mask: with writes left off by an earlier pass, the old depths would
    // stay.
    glDepthMask(GL_TRUE);
    glClearColor(settings_.clearColor.x, settings_.clearColor.y, settings_.clearColor.z,
                 settings_.clearColor.w);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const float aspect = static_cast<float>(screen.x) / static_cast<float>(screen.y);
    if (const std::optional<SceneView> view = ResolveSceneView(world, aspect)) {
        skyPass_->Draw(*view, settings_.skyTop, settings_.skyBottom, stats_);
        const SceneLight light = ResolveSceneLight(world);
        meshPass_->Draw(world, *view, light, *meshes_, *textures_, stats_);
        effectsPass_->Draw(world, *view, *textures_, stats_);
    }
    uiPass_->Draw(world, screen, *textures_, stats_);
    target_->Resolve();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    stats_.texelsUploaded = static_cast<long long>(textures_->uploadedPixels() - uploadedBefore);
    meshes_->Collect();
    textures_->Collect();
    stats_.cpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

glm::ivec4 Renderer::PresentViewport(glm::ivec2 drawable) const {
    return FitViewport(target_->size(), drawable);
}

void Renderer::Present(glm::ivec2 drawable) const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable.x, drawable.y);
    glClearColor(settings_.clearColor.x * 0.5f, settings_.clearColor.y * 0.5f, settings_.clearColor.z * 0.5f,
                 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The target has no size until the first Render; until then only the bar colour is shown.
    if (target_->size().x > 0) target_->BlitTo(0, PresentViewport(drawable));
}

PixelImage Renderer::ReadPixels() const { return target_->Read(); }

}  // namespace eng
