/*
 * Draws the sky gradient as a single triangle with no vertex buffer, from the inverse
 * view-projection, the camera position and two colours. Draw sets the state it needs itself, and
 * afterwards restores only the depth mask and the vertex array binding.
 */
#include "engine/render/sky_pass.h"

#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "engine/render/color_space.h"
#include "engine/render/shader_sources.h"

namespace eng {

// The uniform locations are looked up once, which relies on program_ being declared before them in
// the class.
SkyPass::SkyPass()
    : program_("sky", shaders::kSkyVertex, std::string(shaders::kColorSpace) + shaders::kSkyFragment),
      inverseViewProjectionAt_(program_.Uniform("uInverseViewProjection")),
      cameraPositionAt_(program_.Uniform("uCameraPosition")),
      topAt_(program_.Uniform("uSkyTop")),
      bottomAt_(program_.Uniform("uSkyBottom")) {
    // A core profile draws only with a vertex array bound, even an empty one.
    glGenVertexArrays(1, &vao_);
}

SkyPass::~SkyPass() { glDeleteVertexArrays(1, &vao_); }

void SkyPass::Draw(const SceneView& view, const glm::vec3& top, const glm::vec3& bottom, FrameStats& stats) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    program_.Use();
    const glm::mat4 inverse = glm::inverse(view.viewProjection());
    glUniformMatrix4fv(inverseViewProjectionAt_, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(cameraPositionAt_, 1, glm::value_ptr(view.position));
    const glm::vec3 topLinear = SrgbToLinear(top);
    const glm::vec3 bottomLinear = SrgbToLinear(bottom);
    glUniform3fv(topAt_, 1, glm::value_ptr(topLinear));
    glUniform3fv(bottomAt_, 1, glm::value_ptr(bottomLinear));
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Later depth clears and writes need the mask back on; depth test, blending and culling stay
    // off for the next pass to set.
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
}

}  // namespace eng
