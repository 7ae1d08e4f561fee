#pragma once
// The sun's shadow map: the depth of the shadow casters seen from the light, drawn each frame
// into a square depth texture that the lit pass compares against (hardware PCF through a
// comparison sampler, plus a 4 x 4 filter in the shader for a soft edge).
//
// The light's view covers a sphere around what the camera sees up to Light::shadowDistance
// (or around the scene's shadowed objects, when that is smaller), snapped to whole texels so
// the shadows do not shimmer as the camera moves.
#include <glm/glm.hpp>

#include "engine/graphics/bounds.h"
#include "engine/render/gl.h"
#include "engine/render/scene_view.h"

namespace eng {

// `toLight` points from the scene towards the light (the opposite of its forward).
glm::mat4 FitShadowViewProjection(const SceneView& view, const glm::vec3& toLight, float shadowDistance,
                                  const Bounds& shadowedScene, int mapSize);

class ShadowMap {
public:
    explicit ShadowMap(int size);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Binds the depth framebuffer, sets the viewport and clears it.
    void BeginDrawing() const;
    GLuint depthTexture() const { return depth_; }
    int size() const { return size_; }

private:
    int size_;
    GLuint fbo_ = 0;
    GLuint depth_ = 0;
};

}  // namespace eng
