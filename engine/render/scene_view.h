#pragma once
// Where the scene is seen from this frame: the main camera (eng::Camera tagged "MainCamera"),
// else any object tagged "MainCamera" seen with a 60 degree field of view, else nothing.
#include <glm/glm.hpp>
#include <optional>

namespace eng {

class World;

struct SceneView {
    glm::mat4 view{1.0f};        // world to camera space (+z forward)
    glm::mat4 projection{1.0f};  // camera to clip space
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    float verticalFov = 60.0f;  // vertical, degrees
    float aspect = 1.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;

    glm::mat4 viewProjection() const { return projection * view; }
};

std::optional<SceneView> ResolveSceneView(const World& world, float aspect);

}  // namespace eng
