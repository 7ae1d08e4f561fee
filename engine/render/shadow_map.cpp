/*
 * Fits the light's orthographic view-projection around a bounding sphere, and owns the depth
 * texture and framebuffer that the casters are drawn into. The fit starts from the smaller of two
 * spheres, around the camera's view slice or around the shadowed scene, rounds its radius up and
 * then shifts the projection onto the texel grid. That shift counts in texels, so the matrix must
 * be fitted with the size of the map it is drawn into.
 */
#include "engine/render/shadow_map.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/render/render_error.h"

namespace eng {
namespace {

// How far behind the covered sphere casters still throw shadows into it.
constexpr float kCasterReach = 80.0f;

struct Sphere {
    glm::vec3 center;
    float radius;
};

Sphere ViewSliceSphere(const SceneView& view, float distance) {
    const float nearD = view.nearClip;
    // The slice keeps some depth even when the distance lies before the near plane: with near 0.1
    // and far 500, a distance of 40 gives 40, and 0 gives 0.11.
    const float farD = std::max(std::min(view.farClip, distance), nearD + 0.01f);
    const float tanHalf = std::tan(glm::radians(view.verticalFov) * 0.5f);
    glm::vec3 corners[8];
    int i = 0;
    for (float d : {nearD, farD}) {
        const float h = tanHalf * d;
        const float w = h * view.aspect;
        for (float sx : {-1.0f, 1.0f}) {
            for (float sy : {-1.0f, 1.0f})
                corners[i++] = view.position + view.forward * d + view.right * (w * sx) + view.up * (h * sy);
        }
    }
    glm::vec3 center{0.0f};
    for (const glm::vec3& c : corners) center += c / 8.0f;
    float radius = 0.0f;
    for (const glm::vec3& c : corners) radius = std::max(radius, glm::length(c - center));
    return {center, radius};
}

}  // namespace

glm::mat4 FitShadowViewProjection(const SceneView& view, const glm::vec3& toLight, float shadowDistance,
                                  const Bounds& shadowedScene, int mapSize) {
    Sphere sphere = ViewSliceSphere(view, shadowDistance);
    if (!shadowedScene.empty()) {
        const Sphere scene{shadowedScene.center(), glm::length(shadowedScene.extents())};
        if (scene.radius < sphere.radius) sphere = scene;
    }
    // Whole metres: a radius that changes with every camera turn would make the texels swim.
    sphere.radius = std::max(1.0f, std::ceil(sphere.radius));

    const glm::vec3 direction = -glm::normalize(toLight);
    // lookAtLH needs an up vector that is not parallel to the view direction, so a light within
    // about 8 degrees of vertical takes z instead of y.
    const glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // With a radius of 20 the eye stands 100 from the centre: the sphere fills depths 80 to 120,
    // the far plane is at 120, and the first 80 units are left for casters.
    const glm::vec3 eye = sphere.center - direction * (sphere.radius + kCasterReach);
    const glm::mat4 lightView = glm::lookAtLH(eye, sphere.center, up);
    glm::mat4 projection = glm::orthoLH_NO(-sphere.radius, sphere.radius, -sphere.radius, sphere.radius, 0.0f,
                                           2.0f * sphere.radius + kCasterReach);
    // Snap the world origin to a texel: the map then moves in whole texels only.
    const glm::vec4 origin = projection * lightView * glm::vec4(0, 0, 0, 1);
    const float half = static_cast<float>(mapSize) * 0.5f;
    // Clip space runs from -1 to 1 across the map, hence the half. For 2048 texels an origin at x
    // 0.2 lands on texel 204.8, rounds to 205, and the offset is 0.2 / 1024.
    const glm::vec2 texel = glm::vec2(origin) * half;
    const glm::vec2 offset = (glm::round(texel) - texel) / half;
    // Column 3 holds the translation, and an orthographic w stays 1, so every point shifts by the
    // same amount.
    projection[3][0] += offset.x;
    projection[3][1] += offset.y;
    return projection * lightView;
}

ShadowMap::ShadowMap(int size) : size_(size) {
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    // There is no colour attachment, so drawing and reading colour are both turned off. This is
    // state of the bound framebuffer and must be set before the completeness check.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        // The destructor does not run when a constructor throws, so both names are released here.
        glDeleteFramebuffers(1, &fbo_);
        glDeleteTextures(1, &depth_);
        throw RenderError("the driver refuses a shadow map of " + std::to_string(size) + " pixels");
    }
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &depth_);
}

void ShadowMap::BeginDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
    // The clear obeys the depth mask, which must be on at this point.
    glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace eng
