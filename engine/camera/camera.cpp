#include "engine/camera/camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

// A point on the camera plane has no screen position; nudge it off the plane instead of
// dividing by zero.
constexpr float kMinDepth = 1e-6f;

}  // namespace

Camera* Camera::main() {
    World* world = World::CurrentOrNull();
    return world != nullptr ? main(*world) : nullptr;
}

Camera* Camera::main(const World& world) {
    // A scene search rather than a list kept by OnEnabled: a manager created in the same
    // template asks in its OnCreate, before the camera's own OnEnabled has run. Asked many times
    // a frame (the renderer, the tools, the autoplay player), so the answer is kept for as long
    // as nothing that could change it (a component coming, going, enabled or disabled, a tag
    // set, an object destroyed) has happened in that world.
    struct Cached {
        std::uint64_t worldId = 0;
        std::uint64_t version = 0;
        Ref<Camera> camera;
        bool none = false;
    };
    thread_local Cached cached;
    if (cached.worldId == world.id() && cached.version == world.sceneVersion()) {
        if (cached.none) return nullptr;
        if (Camera* camera = cached.camera.get()) return camera;
    }
    Camera* found = nullptr;
    world.ForEachInScene<Camera>([&found](Camera& camera) {
        if (found == nullptr && camera.enabled() && camera.object().HasTag(kMainCameraTag)) found = &camera;
    });
    cached.worldId = world.id();
    cached.version = world.sceneVersion();
    cached.camera = Ref<Camera>(found);
    cached.none = found == nullptr;
    return found;
}

int Camera::pixelWidth() const { return world().screen().width; }
int Camera::pixelHeight() const { return world().screen().height; }

float Camera::aspect() const {
    const int height = pixelHeight();
    return height > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(height) : 1.0f;
}

float Camera::drawnVerticalFov() const {
    const float a = aspect();
    if (narrowestAspect <= 0.0f || a >= narrowestAspect) return verticalFov;
    // Keep the horizontal half-angle of the narrowest aspect: tan(h) = tan(v) * aspect.
    const float tanHorizontal = std::tan(glm::radians(verticalFov) * 0.5f) * narrowestAspect;
    return glm::degrees(2.0f * std::atan(tanHorizontal / a));
}

float Camera::TanHalfFov() const { return std::tan(glm::radians(drawnVerticalFov()) * 0.5f); }

glm::vec3 Camera::ProjectToScreen(const glm::vec3& worldPoint) const {
    const Transform& t = transform();
    const glm::vec3 local = glm::inverse(t.rotation()) * (worldPoint - t.position());
    float depth = local.z;
    if (std::abs(depth) < kMinDepth) depth = std::copysign(kMinDepth, depth);
    const float tanHalf = TanHalfFov();
    const float ndcX = local.x / (depth * tanHalf * aspect());
    const float ndcY = local.y / (depth * tanHalf);
    return {(ndcX * 0.5f + 0.5f) * static_cast<float>(pixelWidth()),
            (ndcY * 0.5f + 0.5f) * static_cast<float>(pixelHeight()), local.z};
}

bool Camera::Shows(const glm::vec3& worldPoint) const {
    const glm::vec3 p = ProjectToScreen(worldPoint);
    return p.z > 0.0f && p.x >= 0.0f && p.y >= 0.0f && p.x <= static_cast<float>(pixelWidth()) &&
           p.y <= static_cast<float>(pixelHeight());
}

glm::vec3 Camera::ViewDirection(float x, float y) const {
    const float width = static_cast<float>(pixelWidth());
    const float height = static_cast<float>(pixelHeight());
    const float ndcX = width > 0.0f ? x / width * 2.0f - 1.0f : 0.0f;
    const float ndcY = height > 0.0f ? y / height * 2.0f - 1.0f : 0.0f;
    const float tanHalf = TanHalfFov();
    return {ndcX * tanHalf * aspect(), ndcY * tanHalf, 1.0f};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screenPoint) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * (ViewDirection(screenPoint.x, screenPoint.y) * screenPoint.z);
}

Ray Camera::RayThroughPixel(const glm::vec3& screenPoint) const {
    const Transform& t = transform();
    const glm::vec3 view = ViewDirection(screenPoint.x, screenPoint.y);
    return {t.position() + t.rotation() * (view * near), glm::normalize(t.rotation() * view)};
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(drawnVerticalFov()), aspect(), near, far);
}

}  // namespace eng
