#include "game/tools/tool_visuals.h"

#include <algorithm>
#include <glm/gtx/quaternion.hpp>

#include "engine/physics/physics.h"
#include "engine/scene/look_rotation.h"
#include "engine/scene/slerp_vectors.h"
#include "engine/scene/world.h"
#include "game/services/haptics_manager.h"

namespace {

constexpr float kCastLength = 1000.0f;
const glm::vec3 kDown{0.0f, -1.0f, 0.0f};
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

}  // namespace

void ToolVisuals::OnFirstFrame() {
    toolEmmisionModule = toolParticle;
    for (const auto& effect : toolEmmisionModule) effect->emitter.enabled = false;
}

void ToolVisuals::OnFrame() {
    if (!updateToolVisuals) return;
    Aim();
    Glide();
    if (rotateTool) Turn();
    TrackPress();
}

void ToolVisuals::OnDisabled() {
    // A subtask usually ends under a held finger, which then lifts while the tool is hidden;
    // kept, the press would run the effects and the haptic every frame once the tool is back.
    inputIsPressed = false;
    ParticleAndAnimationOnOff(false);
}

void ToolVisuals::Aim() {
    const glm::vec3 origin = transform().position();
    eng::RayHit hit;
    const bool hitSomething = usePreciseRaycast
                                  ? eng::Physics::CastRay(origin, kDown, hit, kCastLength, layerMask)
                                  : eng::Physics::CastBox(origin, glm::vec3(boxCastHalfSize), kDown, hit,
                                                          glm::quat(1, 0, 0, 0), kCastLength, layerMask);
    if (!hitSomething) {
        position = origin;
        lookat = origin + kUp;
        ParticleAndAnimationOnOff(false);
        return;
    }
    position = hit.point;
    lookat = hit.point + hit.normal;
    if (inputIsPressed) {
        ParticleAndAnimationOnOff(true);
        HapticsManager::instance()->TriggerLightImpact();
    } else {
        ParticleAndAnimationOnOff(false);
    }
}

void ToolVisuals::Glide() {
    const float t = std::clamp(moveSpeed * kGlideStep, 0.0f, 1.0f);
    toolVisuals->SetPosition(eng::SlerpVectors(toolVisuals->position(), position, t));
}

// The look rotation towards `forward` with world up as the up hint. Along (or within a hair of)
// world up the hint says nothing about the turn about the forward axis, and the look rotation
// falls back to a fixed one: a model settling onto a flat surface would snap half a turn the
// frame its offset reaches zero. There the model's own rotation is carried over instead, by
// the shortest arc from its current forward.
glm::quat ToolVisuals::LookAlong(const glm::vec3& forward) const {
    const float length = glm::length(forward);
    if (!(length > 1e-6f)) return toolVisuals->rotation();
    const glm::vec3 f = forward / length;
    if (glm::length(glm::cross(f, kUp)) > kStraightUpTolerance) return eng::LookRotation(f, kUp);
    const glm::quat current = toolVisuals->rotation();
    const glm::vec3 from = current * glm::vec3(0.0f, 0.0f, 1.0f);
    if (glm::dot(from, f) < -0.9999f) return eng::LookRotation(f, kUp);  // facing away: no shortest arc
    return glm::normalize(glm::rotation(from, f) * current);
}

void ToolVisuals::Turn() {
    glm::quat q = LookAlong(lookat - toolVisuals->position());
    // Keep the pitch within -90..90 degrees (angles read as 0..360). Straight up reads exactly
    // 270 and is already in range (-90): it must not fold over to 90, straight down.
    glm::vec3 e = eng::QuatToEuler(q);
    if (e.x < 0.0f) e.x += 360.0f;
    if (e.x >= 270.0f) {
        q = eng::EulerToQuat({std::clamp(e.x - 360.0f, -90.0f, 0.0f), e.y, e.z});
    } else if (e.x > 90.0f) {
        q = eng::EulerToQuat({std::clamp(e.x, 0.0f, 90.0f), e.y, e.z});
    }
    const float t = std::clamp(rotationSpeed * world().clock().gameDelta(), 0.0f, 1.0f);
    toolVisuals->SetRotation(glm::slerp(toolVisuals->rotation(), q, t));
}

void ToolVisuals::TrackPress() {
    const eng::Input& input = world().input();
    if (input.ScenePointerPressed()) {
        inputIsPressed = true;
    } else if (input.ScenePointerReleased()) {
        inputIsPressed = false;
    }
}

void ToolVisuals::ParticleAndAnimationOnOff(bool on) {
    for (const auto& effect : toolEmmisionModule) effect->emitter.enabled = on;
    if (toolAnim) toolAnim->SetBool("Move", on);
}
