#pragma once
// The 3D scene's meshes: the shadow casters into the shadow map, then the opaque meshes (alike
// ones together, each kind front to back), then the see-through ones (colour alpha below 1) back
// to front with blending. Static batches (graphics/static_batch.h) add their visible runs; every
// draw is instanced, so alike draws of a pass share one call.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/render/frame_stats.h"
#include "engine/render/gpu_cache.h"
#include "engine/render/scene_view.h"
#include "engine/render/shader.h"
#include "engine/render/shadow_map.h"

namespace eng {

struct MeshDraw;      // mesh_pass.cpp
struct MeshInstance;  // mesh_pass.cpp

class World;

struct SceneLight {
    glm::vec3 toLight{0.0f, 1.0f, 0.0f};
    glm::vec3 color{1.0f};    // linear, times the intensity
    glm::vec3 ambient{0.4f};  // linear
    bool shadows = true;
    float shadowStrength = 0.65f;
    float shadowDistance = 60.0f;
};

// The scene's Light, or the default sun when it has none.
SceneLight ResolveSceneLight(const World& world);

class MeshPass {
public:
    explicit MeshPass(int shadowMapSize);

    void Draw(const World& world, const SceneView& view, const SceneLight& light, GpuMeshCache& meshes,
              GpuTextureCache& textures, FrameStats& stats);
    const ShadowMap& shadowMap() const { return shadowMap_; }

    ~MeshPass();

private:
    ShaderProgram lit_;
    ShaderProgram depth_;
    ShadowMap shadowMap_;
    // Uniform locations, looked up once when the programs are made (-1: not in the program).
    struct LitUniforms {
        GLint viewProjection, lightViewProjection, toLight, lightColor, ambient, shadowStrength, shadowTexel,
            texture, shadowMap, showsShadows;
    } litAt_;
    // The lit shader's view-dependent shading: rim light and the shadow filter.
    struct ShadingUniforms {
        GLint cameraPosition, rim, shadowNormalToMap;
    } shadingAt_;
    struct DepthUniforms {
        GLint lightViewProjection;
    } depthAt_;
    // Every draw is instanced: alike draws (one mesh, texture and shadow receiving) share one
    // call, their poses and colours in the instance buffer.
    struct InstanceRun {
        std::size_t first;          // the run's first draw in its sorted list
        std::size_t firstInstance;  // and its first instance in instances_
        std::size_t count;
    };
    // Sorted `list` cut into runs of alike draws, their instances uploaded.
    void FillInstances(const std::vector<const MeshDraw*>& list, bool depthOnly);
    long long DrawRun(const GpuMesh& gpu, const MeshDraw& draw, const InstanceRun& run);
    GLuint instanceBuffer_ = 0;
    std::vector<MeshInstance> instances_;
    std::vector<InstanceRun> runs_;
    // This frame's draws and their opaque and blended lists, reused from frame to frame.
    std::vector<MeshDraw> draws_;
    std::vector<const MeshDraw*> opaque_;
    std::vector<const MeshDraw*> blended_;
};

}  // namespace eng
