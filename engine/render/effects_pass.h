#pragma once
// Unlit things drawn over the lit scene, tested against its depth: lines (ribbons facing the
// camera), sprites, and camera-facing quads for the live particles of every ParticleSystem and
// whatever other BillboardSource components hand over; the see-through ones back to front.
#include <memory>
#include <vector>

#include "engine/render/frame_stats.h"
#include "engine/render/gl.h"
#include "engine/render/gpu_cache.h"
#include "engine/render/scene_view.h"
#include "engine/render/shader.h"

namespace eng {

class World;

class EffectsPass {
public:
    EffectsPass();
    ~EffectsPass();
    EffectsPass(const EffectsPass&) = delete;
    EffectsPass& operator=(const EffectsPass&) = delete;

    void Draw(const World& world, const SceneView& view, GpuTextureCache& textures, FrameStats& stats);

    struct EffectVertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec2 shape;  // mask kind (0 square, 1 disc, 2 ring), ring inner radius
    };

private:
    struct Lists;
    void Upload(const std::vector<EffectVertex>& vertices);

    std::unique_ptr<Lists> lists_;
    ShaderProgram program_;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
};

}  // namespace eng
