#include "app/autoplay_drunks.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/autoplay_drag.h"
#include "app/autoplay_view.h"
#include "engine/camera/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/minigames/removal/drunk.h"
#include "game/minigames/removal/drunks_drag_and_drop.h"
#include "game/minigames/removal/drunks_subtask.h"
#include "game/minigames/removal/rag_doll_controller.h"

namespace {

// The drag's circle on the lawn about the subtask's centre: its radius and how fast the finger
// goes round (metres a second along it), quick enough that the body flops but the spring holds.
constexpr float kRadius = 1.7f;
constexpr float kSpeed = 3.2f;
// Frames after a press by which the grip must have caught a bone.
constexpr int kCatchFrames = 3;
// The bones tried in turn, chest first.
constexpr const char* kGripBones[] = {"Spine", "Hips", "UpperLeg_L", "UpperLeg_R", "Head"};

}  // namespace

bool AutoplayDrunks::FindGrip(eng::World& world, const Drunk& drunk, glm::vec2& at) {
    const eng::Camera* camera = eng::Camera::main(world);
    const auto* dragging = drunk.ds ? drunk.ds->drunksDragAndDrop.get() : nullptr;
    const auto* ragdoll = drunk.object().Find<RagDollController>();
    if (camera == nullptr || dragging == nullptr || ragdoll == nullptr) return false;
    const std::size_t bones = std::size(kGripBones);
    for (std::size_t k = 0; k < bones; ++k) {
        const char* name = kGripBones[(k + static_cast<std::size_t>(tries_)) % bones];
        for (const auto& body : ragdoll->allRigidbodies) {
            if (!body || body->object().name() != name) continue;
            if (body->object().Find<eng::Collider>() == nullptr) continue;
            const std::optional<glm::vec2> pixel = PixelOf(world, *camera, ColliderMiddle(body->transform()));
            if (!pixel) continue;
            const glm::vec2 point = glm::round(*pixel);
            eng::RayHit hit;
            if (!eng::Physics::CastRay(camera->RayThroughPixel(point), hit, 1000.0f,
                                       dragging->DrunkRagdollLayerMask))
                continue;
            if (!hit.collider || !hit.collider->object().HasTag("RagDoll")) continue;
            if (hit.collider->object().FindInAncestors<Drunk>() != &drunk) continue;
            at = point;
            return true;
        }
    }
    return false;
}

void AutoplayDrunks::BeforeFrame(eng::World& world, DrunksSubtask& subtask) {
    const DrunksDragAndDrop* dragging = subtask.drunksDragAndDrop.get();
    const eng::Camera* camera = eng::Camera::main(world);
    if (dragging == nullptr || camera == nullptr) return;
    if (!target_ || !target_->isEnable) {
        // Woken (the game has let go already), or none yet: lift the finger, then the next one.
        if (down_) {
            Release(world);
            return;
        }
        target_ = {};
        for (const auto& drunk : subtask.allDrunks) {
            if (drunk && drunk->isEnable) {
                target_ = drunk;
                tries_ = 0;
                break;
            }
        }
        if (!target_) return;  // every drunk awake: the subtask ends once they count as done
    }
    if (!down_) {
        if (!FindGrip(world, *target_, pointer_)) {
            ++tries_;
            return;
        }
        world.input().QueuePointer(eng::Input::PointerEvent::Down, pointer_);
        down_ = true;
        framesDown_ = 0;
        return;
    }
    ++framesDown_;
    if (!dragging->currentDragRigidbody) {
        if (framesDown_ >= kCatchFrames) {
            ++tries_;
            Release(world);
        }
        return;
    }
    // Round the circle; the first frames go from where the grip is towards it.
    const float delta = world.clock().gameDelta() > 0.0f ? world.clock().gameDelta() : 1.0f / 60.0f;
    angle_ += kSpeed * delta / kRadius;
    const glm::vec3 centre = subtask.ToolCenterPositionTransform
                                 ? subtask.ToolCenterPositionTransform->position()
                                 : subtask.transform().position();
    const glm::vec3 goal(centre.x + kRadius * std::cos(angle_), 0.0f, centre.z + kRadius * std::sin(angle_));
    const glm::vec3 screen = camera->ProjectToScreen(goal);
    const glm::vec2 toward(screen.x, screen.y);
    // At a finger's natural speed.
    const glm::vec2 step = toward - pointer_;
    const float length = glm::length(step);
    const float limit = ToolFinger::Stride(world);
    pointer_ += length > limit ? step * (limit / length) : step;
    pointer_ = glm::round(pointer_);
    world.input().QueuePointer(eng::Input::PointerEvent::Move, pointer_);
}

void AutoplayDrunks::Release(eng::World& world) {
    if (down_) world.input().QueuePointer(eng::Input::PointerEvent::Up, pointer_);
    down_ = false;
    framesDown_ = 0;
}
