#pragma once
// The sky behind the 3D scene: a gradient from a pale haze below to blue overhead, by the height
// of the direction each pixel looks in, so it turns with the camera. Drawn first, over the
// whole picture, without touching the depth buffer.
#include <glm/glm.hpp>

#include "engine/render/frame_stats.h"
#include "engine/render/gl.h"
#include "engine/render/scene_view.h"
#include "engine/render/shader.h"

namespace eng {

class SkyPass {
public:
    SkyPass();
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    // `top` and `bottom` are sRGB: from a little above the horizon up, and straight down.
    void Draw(const SceneView& view, const glm::vec3& top, const glm::vec3& bottom, FrameStats& stats);

private:
    ShaderProgram program_;
    GLuint vao_ = 0;  // no attributes: the triangle's corners come from the vertex index
    GLint inverseViewProjectionAt_, cameraPositionAt_, topAt_, bottomAt_;
};

}  // namespace eng
