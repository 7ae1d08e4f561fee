#include "engine/render/mesh_pass.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/light.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/render/color_space.h"
#include "engine/render/frustum.h"
#include "engine/render/shader_sources.h"
#include "engine/scene/world.h"

namespace eng {
struct MeshDraw {
    const MeshRenderer* renderer;
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 model;
    Bounds bounds;
    float distance;  // from the camera, to the box centre
    bool mirrored;   // negative scale: the winding turns over
};

namespace {

constexpr glm::vec3 kDefaultSunAngles{50.0f, -30.0f, 0.0f};

void SetWinding(bool mirrored) { glFrontFace(mirrored ? GL_CCW : GL_CW); }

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
    litAt_ = {lit_.Uniform("uViewProjection"), lit_.Uniform("uLightViewProjection"),
              lit_.Uniform("uToLight"),        lit_.Uniform("uLightColor"),
              lit_.Uniform("uAmbient"),        lit_.Uniform("uShadowStrength"),
              lit_.Uniform("uShadowTexel"),    lit_.Uniform("uTexture"),
              lit_.Uniform("uShadowMap"),      lit_.Uniform("uModel"),
              lit_.Uniform("uNormalMatrix"),   lit_.Uniform("uColor"),
              lit_.Uniform("uReceiveShadows")};
    shadingAt_ = {lit_.Uniform("uCameraPosition"), lit_.Uniform("uRim"), lit_.Uniform("uShadowNormalToMap")};
    depthAt_ = {depth_.Uniform("uLightViewProjection"), depth_.Uniform("uModel")};
}

MeshPass::~MeshPass() = default;

void MeshPass::Draw(const World& world, const SceneView& view, const SceneLight& light, GpuMeshCache& meshes,
                    GpuTextureCache& textures, FrameStats& stats) {
    // Gather every drawable renderer once; culling differs for the camera and the light.
    // Kept across frames, so that a steady frame allocates nothing.
    std::vector<MeshDraw>& all = draws_;
    all.clear();
    Bounds shadowed;
    world.ForEachInScene<MeshRenderer>([&](const MeshRenderer& renderer) {
        if (!renderer.enabled() || renderer.color.w <= 0.0f) return;
        MeshDraw draw;
        draw.renderer = &renderer;
        draw.mesh = renderer.sharedMesh();
        if (draw.mesh->indices().empty()) return;
        draw.model = renderer.transform().localToWorld();
        draw.bounds = draw.mesh->bounds().Transformed(draw.model);
        draw.distance = glm::length(draw.bounds.center() - view.position);
        draw.mirrored = glm::determinant(glm::mat3(draw.model)) < 0.0f;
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
        for (const MeshDraw& draw : all) {
            if (!draw.renderer->castsShadow || !lightFrustum.Intersects(draw.bounds)) continue;
            const GpuMesh& gpu = meshes.Get(draw.mesh);
            SetWinding(draw.mirrored);
            glUniformMatrix4fv(depthAt_.model, 1, GL_FALSE, glm::value_ptr(draw.model));
            glBindVertexArray(gpu.vao);
            glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
            ++stats.drawCalls;
            ++stats.shadowCasters;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }

    const Frustum frustum(view.viewProjection());
    std::vector<const MeshDraw*>& opaque = opaque_;
    std::vector<const MeshDraw*>& blended = blended_;
    opaque.clear();
    blended.clear();
    for (const MeshDraw& draw : all) {
        if (!frustum.Intersects(draw.bounds)) {
            ++stats.meshesCulled;
            continue;
        }
        (draw.renderer->color.w < 0.999f ? blended : opaque).push_back(&draw);
    }
    std::sort(opaque.begin(), opaque.end(),
              [](const MeshDraw* a, const MeshDraw* b) { return a->distance < b->distance; });
    // Far to near; equal distances keep the scene's order (the draws lie in it), without the
    // buffer a stable sort would allocate.
    std::sort(blended.begin(), blended.end(), [](const MeshDraw* a, const MeshDraw* b) {
        return a->distance != b->distance ? a->distance > b->distance : a < b;
    });

    lit_.Use();
    const glm::mat4 viewProjection = view.viewProjection();
    glUniformMatrix4fv(litAt_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(litAt_.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    glUniform3fv(litAt_.toLight, 1, glm::value_ptr(light.toLight));
    glUniform3fv(litAt_.lightColor, 1, glm::value_ptr(light.color));
    glUniform3fv(litAt_.ambient, 1, glm::value_ptr(light.ambient));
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
    glActiveTexture(GL_TEXTURE0);

    auto drawList = [&](const std::vector<const MeshDraw*>& list) {
        for (const MeshDraw* draw : list) {
            const GpuMesh& gpu = meshes.Get(draw->mesh);
            const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(draw->model)));
            SetWinding(draw->mirrored);
            glUniformMatrix4fv(litAt_.model, 1, GL_FALSE, glm::value_ptr(draw->model));
            glUniformMatrix3fv(litAt_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
            glUniform4fv(litAt_.color, 1, glm::value_ptr(draw->renderer->color));
            glUniform1i(litAt_.showsShadows, shadows && draw->renderer->showsShadows ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, textures.Get(draw->renderer->texture()));
            glBindVertexArray(gpu.vao);
            glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
            ++stats.drawCalls;
            ++stats.meshesDrawn;
            stats.triangles += gpu.indexCount / 3;
        }
    };
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    drawList(opaque);
    if (!blended.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        drawList(blended);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    SetWinding(false);
    glDisable(GL_CULL_FACE);
}

}  // namespace eng
