#include "app/autoplay_hot_items.h"

#include <cmath>
#include <optional>

#include "app/autoplay_drag.h"
#include "app/autoplay_view.h"
#include "engine/camera/camera.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/minigames/removal/hot_item_drag_and_drop.h"
#include "game/minigames/removal/hot_item_pair.h"
#include "game/minigames/removal/hot_item_safe_zone.h"
#include "game/minigames/removal/hot_item_subtask.h"

namespace {

// The finger's speed limit, in metres over the floor per frame (3.6 m/s): quick, but slow
// enough for the zone's trigger to see the item in a physics step before it has passed over.
constexpr float kMaxStep = 0.06f;
// Touches that pick nothing, in a row, before the item is left for another.
constexpr int kMaxMisses = 3;

bool Lying(const eng::Transform& item) { return item.object().HasTag("HotItem"); }

bool HasRoom(const HotItemSafeZone& zone) {
    const eng::Collider* trigger = zone.object().Find<eng::Collider>();
    return zone.capactiy > 0 && trigger != nullptr && trigger->enabled() && zone.object().isActiveInTree();
}

// Where the ray through a pixel meets the horizontal plane at `height`.
std::optional<glm::vec3> OnPlane(const eng::Camera& camera, const glm::vec2& pixel, float height) {
    const eng::Ray ray = camera.RayThroughPixel(pixel);
    if (std::abs(ray.direction.y) < 1e-4f) return std::nullopt;
    const float t = (height - ray.origin.y) / ray.direction.y;
    if (t <= 0.0f) return std::nullopt;
    return ray.GetPoint(t);
}

glm::vec3 Flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

eng::Ref<eng::Transform> AutoplayHotItems::PickItem(const HotItemSubtask& subtask) const {
    eng::Ref<eng::Transform> best;
    float bestDistance = 1e9f;
    for (const auto& pair : subtask.Pairs()) {
        if (!pair) continue;
        for (eng::Collider* collider : pair->object().FindAllInTree<eng::Collider>()) {
            eng::Transform& item = collider->transform();
            if (!Lying(item) || collider->trigger) continue;
            const float d = glm::length(Flat(item.position() - fingerOnFloor_));
            if (d < bestDistance) {
                bestDistance = d;
                best = item;
            }
        }
    }
    return best;
}

eng::Ref<HotItemSafeZone> AutoplayHotItems::PickZone(const HotItemSubtask& subtask,
                                                     const eng::Transform& item) const {
    const HotItemPair* own = item.object().FindInAncestors<HotItemPair>();
    if (own != nullptr && own->endZone && HasRoom(*own->endZone)) return own->endZone;
    eng::Ref<HotItemSafeZone> best;
    float bestDistance = 1e9f;
    for (const auto& pair : subtask.Pairs()) {
        if (!pair || !pair->endZone || !HasRoom(*pair->endZone)) continue;
        const float d = glm::length(Flat(pair->endZone->transform().position() - item.position()));
        if (d < bestDistance) {
            bestDistance = d;
            best = pair->endZone;
        }
    }
    return best;
}

void AutoplayHotItems::BeforeFrame(eng::World& world, HotItemSubtask& subtask) {
    const eng::Camera* camera = eng::Camera::main(world);
    HotItemDragAndDrop* drag = subtask.HotItemDragAndDrop.get();
    if (camera == nullptr || drag == nullptr || !drag->IsEnabled) return;

    if (!down_) {
        item_ = PickItem(subtask);
        if (!item_) return;
        zone_ = PickZone(subtask, *item_);
        if (!zone_) return;
        const std::optional<glm::vec2> at = PixelOf(world, *camera, ColliderMiddle(*item_));
        if (!at) return;
        const std::optional<glm::vec3> floor = OnPlane(*camera, *at, zone_->transform().position().y);
        if (!floor) return;
        pointer_ = *at;
        fingerOnFloor_ = *floor;
        world.input().QueuePointer(eng::Input::PointerEvent::Down, pointer_);
        down_ = true;
        return;
    }
    // Placed (or taken by a zone on the way): lift the finger and take the next item.
    if (!item_ || !Lying(*item_)) {
        Release(world);
        return;
    }
    if (drag->hotItemTR && drag->hotItemTR != item_ && Lying(*drag->hotItemTR)) {
        // The touch took another item, one standing in front of the one aimed at (a tall heater
        // hides the middle of the item behind it): carry that one, as a person would.
        item_ = drag->hotItemTR;
        zone_ = PickZone(subtask, *item_);
    }
    if (drag->hotItemTR != item_) {
        // The touch picked nothing: try again, and after a few misses let another item come first.
        if (++misses_ >= kMaxMisses) {
            misses_ = 0;
            fingerOnFloor_ += glm::vec3(2.0f, 0.0f, 0.0f);
        }
        Release(world);
        return;
    }
    misses_ = 0;
    if (!zone_ || !HasRoom(*zone_)) zone_ = PickZone(subtask, *item_);
    if (!zone_) return;
    // The item lies at the surface point plus its grab offset: the finger heads for the point
    // that puts the item over the middle of the zone.
    const glm::vec3 zone = zone_->transform().position();
    const glm::vec3 goal(zone.x - drag->itemPositionTouchOffset.x, fingerOnFloor_.y,
                         zone.z - drag->itemPositionTouchOffset.z);
    glm::vec3 move = goal - fingerOnFloor_;
    const float length = glm::length(move);
    const float most = kMaxStep * ToolFinger::FrameScale(world);
    if (length > most) move *= most / length;
    const std::optional<glm::vec2> at = PixelOf(world, *camera, fingerOnFloor_ + move);
    if (!at) return;
    // No faster than a finger goes.
    glm::vec2 step = *at - pointer_;
    const float limit = ToolFinger::Stride(world);
    if (glm::length(step) > limit) step *= limit / glm::length(step);
    const std::optional<glm::vec3> floor = OnPlane(*camera, pointer_ + step, fingerOnFloor_.y);
    if (!floor) return;
    fingerOnFloor_ = *floor;
    pointer_ += step;
    world.input().QueuePointer(eng::Input::PointerEvent::Move, pointer_);
}

void AutoplayHotItems::Release(eng::World& world) {
    if (down_) world.input().QueuePointer(eng::Input::PointerEvent::Up, pointer_);
    down_ = false;
    item_ = {};
    zone_ = {};
}
