/*
 * Draws a world's meshes in up to two passes: depth from the light into the shadow map, then the
 * lit pass into the caller's framebuffer. Draw gathers everything once into draws_, and each pass
 * culls and sorts pointers into that vector, so it must not grow after the gathering.
 * FillInstances turns a sorted list into instance data and runs of alike draws, and DrawRun issues
 * one instanced call per run. Runs and instance buffer are shared by all lists, so a list must be
 * drawn before the next is filled.
 */
#include "engine/render/mesh_pass.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/light.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/static_batch.h"
#include "engine/render/color_space.h"
#include "engine/render/frustum.h"
#include "engine/render/shader_sources.h"
#include "engine/scene/world.h"

namespace eng {
struct MeshDraw {
    std::shared_ptr<const Mesh> mesh;
    // Points at the shared_ptr held by the batch group or the renderer, which saves a reference
    // count per draw. It is good only while those stay unchanged, within one Draw.
    const std::shared_ptr<Texture>* texture;
    glm::vec4 color;
    glm::mat4 model;
    Bounds bounds;
    float distance;  // from the camera, to the box centre
    bool mirrored;   // negative scale: the winding turns over
    bool castsShadow;
    bool showsShadows;
    bool drawsLit;             // false: a merged group of shadow casters, for the shadow map alone
    std::uint32_t firstIndex;  // a part of the mesh's triangles (a merged batch's visible run)...
    std::uint32_t indexCount;  // ...or 0 for all of them
};

namespace {

constexpr glm::vec3 kDefaultSunAngles{50.0f, -30.0f, 0.0f};

// Unmirrored triangles are clockwise from the front. With back faces culled, the wrong setting
// would show a mesh's inside.
void SetWinding(bool mirrored) { glFrontFace(mirrored ? GL_CCW : GL_CW); }

// Draws that can share one instanced call: the same triangles of the same mesh, texture and
// shadow receiving, with the same winding. Colour and pose go per instance.
bool SameBatch(const MeshDraw& a, const MeshDraw& b, bool depthOnly) {
    if (a.mesh.get() != b.mesh.get() || a.firstIndex != b.firstIndex || a.indexCount != b.indexCount ||
        a.mirrored != b.mirrored)
        return false;
    // The shadow pass sets no texture and no receiving flag, so draws that differ only in these
    // can share a call there.
    return depthOnly || (a.texture->get() == b.texture->get() && a.showsShadows == b.showsShadows);
}

// Must sort by every field SameBatch compares, because FillInstances joins neighbours only: meshes
// A, B, A would cost three calls, A, A, B only two.
bool BatchOrder(const MeshDraw& a, const MeshDraw& b, bool depthOnly) {
    if (a.mesh.get() != b.mesh.get()) return a.mesh.get() < b.mesh.get();
    if (a.firstIndex != b.firstIndex) return a.firstIndex < b.firstIndex;
    if (a.indexCount != b.indexCount) return a.indexCount < b.indexCount;
    if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
    if (!depthOnly) {
        if (a.texture->get() != b.texture->get()) return a.texture->get() < b.texture->get();
        if (a.showsShadows != b.showsShadows) return a.showsShadows < b.showsShadows;
    }
    // Instances keep the list's order, so near ones fill the depth buffer first and hidden pixels
    // behind them can be rejected.
    return a.distance < b.distance;  // front to back within a batch
}

// Takes the direction the light shines in, which must not be zero, and turns it to point at the
// light. Out-of-range settings are pulled in here: a negative intensity becomes 0, a shadow
// strength of 1.5 becomes 1, and a shadow distance below 1 becomes 1.
SceneLight FromLight(const Light& light, const glm::vec3& forward) {
    SceneLight scene;
    scene.toLight = -glm::normalize(forward);
    scene.color = SrgbToLinear(light.color) * std::max(light.intensity, 0.0f);
    scene.ambient = SrgbToLinear(light.ambientColor);
    scene.shadows = light.shadows;
    scene.shadowStrength = std::clamp(light.shadowStrength, 0.0f, 1.0f);
    scene.shadowDistance = std::max(light.shadowDistance, 1.0f);
    return scene;
}

}  // namespace

// One instance's data as the shaders read it (locations 8 to 15 of shader_sources.h).
struct MeshInstance {
    // The order and types here must match the attributes DrawRun sets: the model's four columns at
    // 8 to 11, the normal matrix's three at 12 to 14, and the colour at 15.
    glm::mat4 model;
    glm::mat3 normalMatrix;
    glm::vec4 color;
};

// The list must already be sorted for the same `depthOnly`, except where its order matters more
// than batching, as for blended draws. Meshes A, A, B give two runs: one from instance 0 with
// count 2, one from instance 2 with count 1.
void MeshPass::FillInstances(const std::vector<const MeshDraw*>& list, bool depthOnly) {
    runs_.clear();
    instances_.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const MeshDraw& draw = *list[i];
        if (runs_.empty() || !SameBatch(*list[runs_.back().first], draw, depthOnly)) {
            runs_.push_back({i, instances_.size(), 0});
        }
        ++runs_.back().count;
        // The inverse transpose keeps normals perpendicular under uneven scale: a scale of (2, 1,
        // 1) scales normals by (0.5, 1, 1).
        instances_.push_back({draw.model, glm::transpose(glm::inverse(glm::mat3(draw.model))), draw.color});
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Fresh storage each time, so the driver need not wait for an earlier pass that still reads
    // the old contents. An empty list leaves no runs, and nothing is drawn from the empty buffer.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(MeshInstance)),
                 instances_.data(), GL_STREAM_DRAW);
}

// Returns the triangles drawn.
long long MeshPass::DrawRun(const GpuMesh& gpu, const MeshDraw& draw, const InstanceRun& run) {
    glBindVertexArray(gpu.vao);
    // Attribute pointers take the buffer bound at this moment, and a mesh upload just before may
    // have bound its own vertex buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    // OpenGL ES 3.0 has no base instance for draw calls, so the run's start goes into the
    // attribute offsets, and these are set again for each run.
    const std::uintptr_t base = run.firstInstance * sizeof(MeshInstance);
    auto attribute = [&](GLuint location, GLint size, std::uintptr_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offset));
        // Steps once per instance; locations 0 to 3 of the same vertex array keep stepping per
        // vertex.
        glVertexAttribDivisor(location, 1);
    };
    // One attribute holds at most four floats, so matrices are passed column by column.
    for (GLuint c = 0; c < 4; ++c) attribute(8 + c, 4, offsetof(MeshInstance, model) + c * sizeof(glm::vec4));
    for (GLuint c = 0; c < 3; ++c)
        attribute(12 + c, 3, offsetof(MeshInstance, normalMatrix) + c * sizeof(glm::vec3));
    attribute(15, 4, offsetof(MeshInstance, color));
    const GLsizei count = draw.indexCount > 0 ? static_cast<GLsizei>(draw.indexCount) : gpu.indexCount;
    // GL wants the start in bytes: first index 300 is offset 1200.
    const auto offset = static_cast<std::uintptr_t>(draw.firstIndex) * sizeof(std::uint32_t);
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(offset),
                            static_cast<GLsizei>(run.count));
    return static_cast<long long>(count / 3) * static_cast<long long>(run.count);
}

SceneLight ResolveSceneLight(const World& world) {
    if (const Light* light = Light::main(world)) return FromLight(*light, light->transform().forward());
    // A light's defaults, read once: a component made every frame would allocate.
    static const SceneLight defaults =
        FromLight(Light(), EulerToQuat(kDefaultSunAngles) * glm::vec3(0, 0, 1));
    return defaults;
}

MeshPass::MeshPass(int shadowMapSize)
    : lit_("lit", shaders::kLitVertex, std::string(shaders::kColorSpace) + shaders::kLitFragment),
      depth_("shadow depth", shaders::kShadowVertex, shaders::kShadowFragment),
      shadowMap_(shadowMapSize) {
    // These lists fill the structs by position, so their order must follow the fields' order. The
    // locations are looked up once, here, rather than by name each frame.
    litAt_ = {lit_.Uniform("uViewProjection"), lit_.Uniform("uLightViewProjection"),
              lit_.Uniform("uToLight"),        lit_.Uniform("uLightColor"),
              lit_.Uniform("uAmbient"),        lit_.Uniform("uShadowStrength"),
              lit_.Uniform("uShadowTexel"),    lit_.Uniform("uTexture"),
              lit_.Uniform("uShadowMap"),      lit_.Uniform("uReceiveShadows")};
    shadingAt_ = {lit_.Uniform("uCameraPosition"), lit_.Uniform("uRim"), lit_.Uniform("uShadowNormalToMap")};
    depthAt_ = {depth_.Uniform("uLightViewProjection")};
    glGenBuffers(1, &instanceBuffer_);
}

MeshPass::~MeshPass() { glDeleteBuffers(1, &instanceBuffer_); }

// Draws into whichever framebuffer and viewport the caller has bound, and adds to `stats` without
// clearing it. On return blending and culling are off, depth writes and the depth test are on, and
// texture unit 0 is active.
void MeshPass::Draw(const World& world, const SceneView& view, const SceneLight& light, GpuMeshCache& meshes,
                    GpuTextureCache& textures, FrameStats& stats) {
    // Gather every drawable renderer once; culling differs for the camera and the light.
    // Kept across frames, so that a steady frame allocates nothing.
    std::vector<MeshDraw>& all = draws_;
    all.clear();
    // Joins the boxes of everything that casts or receives shadows, seen by the camera or not,
    // since a caster out of view can still throw a shadow into it.
    Bounds shadowed;
    // Static batches first: they settle which renderers they draw, and their visible runs.
    world.ForEachInScene<StaticBatch>([&](StaticBatch& batch) {
        if (!batch.enabled()) return;
        batch.Refresh();
        const glm::mat4& model = batch.rootToWorld();
        // A negative determinant means an odd number of mirrored axes: scale (-1, 1, 1) turns the
        // winding over, (-1, -1, 1) does not.
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
        for (const StaticBatch::Group& group : batch.groups()) {
            // Each visible range is a draw with its own box, so parts of one merged mesh can be
            // culled separately.
            for (const StaticBatch::Range& range : group.visible) {
                MeshDraw draw;
                draw.mesh = group.mesh;
                draw.texture = &group.texture;
                draw.color = group.color;
                draw.model = model;
                draw.bounds = range.bounds.Transformed(model);
                draw.distance = glm::length(draw.bounds.center() - view.position);
                draw.mirrored = mirrored;
                draw.castsShadow = group.shadowCasters;
                draw.showsShadows = group.showsShadows;
                draw.drawsLit = !group.shadowCasters;
                draw.firstIndex = range.firstIndex;
                draw.indexCount = range.indexCount;
                if (draw.castsShadow || draw.showsShadows) shadowed.Encapsulate(draw.bounds);
                all.push_back(std::move(draw));
            }
        }
    });
    world.ForEachInScene<MeshRenderer>([&](const MeshRenderer& renderer) {
        // Merged renderers are left to their batch, or they would be drawn twice. A fully
        // transparent one is dropped here, before the shadow pass, so it casts no shadow either.
        if (!renderer.enabled() || renderer.merged() || renderer.color.w <= 0.0f) return;
        MeshDraw draw;
        draw.mesh = renderer.sharedMesh();
        if (draw.mesh->indices().empty()) return;
        draw.texture = &renderer.texture();
        draw.color = renderer.color;
        draw.model = renderer.transform().localToWorld();
        draw.bounds = draw.mesh->bounds().Transformed(draw.model);
        draw.distance = glm::length(draw.bounds.center() - view.position);
        draw.mirrored = glm::determinant(glm::mat3(draw.model)) < 0.0f;
        draw.castsShadow = renderer.castsShadow;
        draw.showsShadows = renderer.showsShadows;
        draw.drawsLit = true;
        draw.firstIndex = 0;
        draw.indexCount = 0;
        if (renderer.castsShadow || renderer.showsShadows) shadowed.Encapsulate(draw.bounds);
        all.push_back(std::move(draw));
    });

    const bool shadows = light.shadows && light.shadowStrength > 0.0f;
    glm::mat4 lightViewProjection(1.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    if (shadows) {
        lightViewProjection =
            FitShadowViewProjection(view, light.toLight, light.shadowDistance, shadowed, shadowMap_.size());
        const Frustum lightFrustum(lightViewProjection);
        // The shadow map takes over the framebuffer and viewport. The caller's are read back
        // first, as the target need not be framebuffer 0.
        GLint target = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        shadowMap_.BeginDrawing();
        glDepthMask(GL_TRUE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // A little slope-scaled offset on the casters; the receivers correct for their own
        // slope (see the lit shader), so a large offset would only detach the shadows.
        glPolygonOffset(1.0f, 1.0f);
        depth_.Use();
        glUniformMatrix4fv(depthAt_.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
        // Casters the light sees, one instanced call per mesh.
        std::vector<const MeshDraw*>& casters = opaque_;
        // This is the same vector the opaque list uses later. The sharing works because the shadow
        // runs are all drawn before that list is cleared and refilled.
        casters.clear();
        for (const MeshDraw& draw : all) {
            if (draw.castsShadow && lightFrustum.Intersects(draw.bounds)) casters.push_back(&draw);
        }
        std::sort(casters.begin(), casters.end(),
                  [](const MeshDraw* a, const MeshDraw* b) { return BatchOrder(*a, *b, true); });
        FillInstances(casters, true);
        for (const InstanceRun& run : runs_) {
            const MeshDraw& draw = *casters[run.first];
            SetWinding(draw.mirrored);
            // The returned triangle count is dropped, so stats.triangles covers the lit pass
            // alone, while drawCalls counts both.
            DrawRun(meshes.Get(draw.mesh), draw, run);
            ++stats.drawCalls;
            stats.shadowCasters += static_cast<int>(run.count);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }

    const Frustum frustum(view.viewProjection());
    std::vector<const MeshDraw*>& opaque = opaque_;
    std::vector<const MeshDraw*>& blended = blended_;
    // An alpha of 0.999 or more counts as opaque, so rounding just below 1 does not cost a draw
    // its depth writes and batching.
    opaque.clear();
    blended.clear();
    for (const MeshDraw& draw : all) {
        // Shadow-only groups leave before the culling test, so they do not count as culled meshes.
        if (!draw.drawsLit) continue;
        if (!frustum.Intersects(draw.bounds)) {
            ++stats.meshesCulled;
            continue;
        }
        (draw.color.w < 0.999f ? blended : opaque).push_back(&draw);
    }
    // Alike draws side by side, so that each kind of mesh is one instanced call.
    std::sort(opaque.begin(), opaque.end(),
              [](const MeshDraw* a, const MeshDraw* b) { return BatchOrder(*a, *b, false); });
    // Far to near; equal distances keep the scene's order (the draws lie in it), without the
    // buffer a stable sort would allocate.
    std::sort(blended.begin(), blended.end(), [](const MeshDraw* a, const MeshDraw* b) {
        // Distance outranks batching here: alike draws share a call only when they end up next to
        // each other.
        return a->distance != b->distance ? a->distance > b->distance : a < b;
    });

    lit_.Use();
    const glm::mat4 viewProjection = view.viewProjection();
    glUniformMatrix4fv(litAt_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(litAt_.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    glUniform3fv(litAt_.toLight, 1, glm::value_ptr(light.toLight));
    glUniform3fv(litAt_.lightColor, 1, glm::value_ptr(light.color));
    glUniform3fv(litAt_.ambient, 1, glm::value_ptr(light.ambient));
    // Strength 0 tells the shader that the map holds nothing for this frame; the map stays bound
    // either way.
    glUniform1f(litAt_.shadowStrength, shadows ? light.shadowStrength : 0.0f);
    const float texel = 1.0f / static_cast<float>(shadowMap_.size());
    glUniform2f(litAt_.shadowTexel, texel, texel);
    glUniform3fv(shadingAt_.cameraPosition, 1, glm::value_ptr(view.position));
    const glm::vec3 rim = light.ambient * 0.9f;
    glUniform3fv(shadingAt_.rim, 1, glm::value_ptr(rim));
    // The light's projection maps a world vector into the map's uv and depth (0..1) by half its
    // upper 3 x 3; normals go by its inverse transpose.
    const glm::mat3 worldToMap = 0.5f * glm::mat3(lightViewProjection);
    const glm::mat3 normalToMap = shadows ? glm::inverse(glm::transpose(worldToMap)) : glm::mat3(1.0f);
    glUniformMatrix3fv(shadingAt_.shadowNormalToMap, 1, GL_FALSE, glm::value_ptr(normalToMap));
    glUniform1i(litAt_.texture, 0);
    glUniform1i(litAt_.shadowMap, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_.depthTexture());
    // Unit 0 must be active before the lists are drawn: textures.Get binds on the active unit when
    // it uploads, and on unit 1 that would push out the shadow map.
    glActiveTexture(GL_TEXTURE0);

    auto drawList = [&](const std::vector<const MeshDraw*>& list) {
        FillInstances(list, false);
        for (const InstanceRun& run : runs_) {
            const MeshDraw& draw = *list[run.first];
            SetWinding(draw.mirrored);
            glUniform1i(litAt_.showsShadows, shadows && draw.showsShadows ? 1 : 0);
            // Get returns a name and binds only when it uploads, so the bind here is needed every
            // time.
            glBindTexture(GL_TEXTURE_2D, textures.Get(*draw.texture));
            stats.triangles += DrawRun(meshes.Get(draw.mesh), draw, run);
            ++stats.drawCalls;
            stats.meshesDrawn += static_cast<int>(run.count);
        }
    };
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    drawList(opaque);
    if (!blended.empty()) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up: 0.5 over an opaque 1 stays 0.5 + 1 *
        // 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended draws are still hidden by opaque ones but write no depth, so they cannot cut
        // holes in each other where they overlap.
        glDepthMask(GL_FALSE);
        drawList(blended);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // Keeps later buffer and attribute calls from changing the last mesh's vertex array.
    glBindVertexArray(0);
    SetWinding(false);
    glDisable(GL_CULL_FACE);
}

}  // namespace eng
