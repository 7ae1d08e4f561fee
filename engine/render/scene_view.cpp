/*
 * Turns a pose and lens settings into the axes and matrices of a SceneView. A Camera is preferred
 * to an object that merely has the tag, and both go through FromPose, so they share one
 * left-handed convention.
 */
#include "engine/render/scene_view.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/camera.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

SceneView FromPose(const Transform& t, float verticalFov, float nearClip, float farClip, float aspect) {
    SceneView v;
    v.position = t.position();
    const glm::quat rotation = t.rotation();
    v.forward = rotation * glm::vec3(0, 0, 1);
    v.right = rotation * glm::vec3(1, 0, 0);
    v.up = rotation * glm::vec3(0, 1, 0);
    v.verticalFov = verticalFov;
    v.aspect = aspect;
    v.nearClip = nearClip;
    v.farClip = farClip;
    // The inverse of the camera's pose: unrotated at z = -10, it puts the world's origin at z =
    // 10, in front.
    v.view = glm::inverse(glm::translate(glm::mat4(1.0f), v.position) * glm::mat4_cast(rotation));
    // Left-handed to match +z forward, with OpenGL's clip depth of -1 to 1.
    v.projection = glm::perspectiveLH_NO(glm::radians(verticalFov), aspect, nearClip, farClip);
    return v;
}

}  // namespace

std::optional<SceneView> ResolveSceneView(const World& world, float aspect) {
    if (const Camera* camera = Camera::main(world)) {
        return FromPose(camera->transform(), camera->drawnVerticalFov(), camera->near, camera->far, aspect);
    }
    if (const SceneObject* tagged = world.FindObjectWithTag(Camera::kMainCameraTag)) {
        return FromPose(tagged->transform(), 60.0f, 0.3f, 1000.0f, aspect);
    }
    return std::nullopt;
}

}  // namespace eng
