#include "app/autoplay_blower.h"

#include <algorithm>
#include <cmath>

#include "app/autoplay_drag.h"
#include "engine/physics/layer_set.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/minigames/cleaning/garbage_removal_subtask.h"
#include "game/minigames/cleaning/trash_item.h"
#include "game/tools/tool_controller.h"

namespace {

// Where the blower stands, behind the piece along its push direction (its air reaches 1.4 m).
constexpr float kStandBehind = 0.75f;
// A piece still there after this long (in frames of 60 a second) gets a fresh look for where
// it can go.
constexpr float kRethinkFrames = 90.0f;
constexpr int kDirections = 16;
constexpr float kLookAhead = 8.0f;
// Closer than this in front of its piece, the blower goes round it.
constexpr float kGoRound = 2.5f;

glm::vec3 Flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

// The room a piece has along `direction` before a solid thing that is not garbage.
float FreeRoom(const glm::vec3& from, const glm::vec3& direction) {
    eng::RayHit hit;
    const glm::vec3 origin = from + glm::vec3(0.0f, 0.2f, 0.0f);
    const int obstacles = ~eng::LayerSet::Named("Garbage", "NoRays");
    if (eng::Physics::CastRay(origin, direction, hit, kLookAhead, obstacles, eng::TriggerHits::Skip))
        return hit.distance;
    return kLookAhead;
}

}  // namespace

void AutoplayBlower::PickTarget(const GarbageRemovalSubtask& subtask, const glm::vec3& blower) {
    target_ = {};
    float best = 1e9f;
    for (const auto& piece : subtask.trashItems) {
        if (!piece) continue;
        const TrashItem* item = piece->object().Find<TrashItem>();
        if (item == nullptr || item->isAnimating) continue;
        const float d = glm::length(Flat(piece->position() - blower));
        if (d < best) {
            best = d;
            target_ = piece;
        }
    }
    framesOnTarget_ = 0.0f;
    if (!target_) return;
    // The same piece, hardly moved since the last look: the way it was pushed is blocked.
    const bool blocked =
        target_ == previousTarget_ && glm::length(Flat(target_->position() - pickedAt_)) < 0.3f;
    const glm::vec3 blockedWay = pushDirection_;
    previousTarget_ = target_;
    pickedAt_ = target_->position();
    // The way with the most room, favouring the way the piece already went from its start.
    const glm::vec3 at = target_->position();
    const TrashItem* item = target_->object().Find<TrashItem>();
    glm::vec3 gone = Flat(at - item->startPosition);
    if (glm::length(gone) > 0.3f) gone = glm::normalize(gone);
    float bestScore = -1e9f;
    for (int i = 0; i < kDirections; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / kDirections;
        const glm::vec3 u(std::cos(a), 0.0f, std::sin(a));
        float score = std::min(FreeRoom(at, u), 5.0f) + 1.5f * glm::dot(u, gone);
        if (blocked && glm::dot(u, blockedWay) > 0.7f) score -= 10.0f;
        if (score > bestScore) {
            bestScore = score;
            pushDirection_ = u;
        }
    }
}

void AutoplayBlower::BeforeFrame(eng::World& world, GarbageRemovalSubtask& subtask) {
    const ToolController* tools = ToolController::instance();
    if (tools == nullptr || !tools->currentToolTransform || !tools->currentToolInfo) return;
    if (!finger_.Grip(world)) return;

    const glm::vec3 blower = tools->currentToolTransform->position();
    const bool targetGone = !target_ || target_->object().Find<TrashItem>() == nullptr ||
                            target_->object().Find<TrashItem>()->isAnimating;
    framesOnTarget_ += ToolFinger::FrameScale(world);
    if (targetGone || framesOnTarget_ > kRethinkFrames) PickTarget(subtask, blower);
    if (!target_) return;

    glm::vec3 goal = target_->position() - pushDirection_ * kStandBehind;
    glm::vec3 move = Flat(goal - blower);
    // Coming from the wrong side, go round the piece rather than through it: to a point beside
    // it and a little behind, on the side the blower is on, from where the way behind is clear.
    const glm::vec3 toPiece = Flat(target_->position() - blower);
    if (glm::dot(toPiece, pushDirection_) < 0.0f && glm::length(toPiece) < kGoRound) {
        const glm::vec3 side(-pushDirection_.z, 0.0f, pushDirection_.x);
        const float onSide = glm::dot(side, -toPiece) >= 0.0f ? 1.0f : -1.0f;
        move = Flat(target_->position() + side * (onSide * 1.8f) - pushDirection_ * 0.8f - blower);
    }
    // What the screen shows: the blower on the ground and the place it should go.
    finger_.DragTowards(world, Flat(blower), Flat(blower + move));
}

void AutoplayBlower::Release(eng::World& world) {
    finger_.Release(world);
    target_ = {};
}
