#include "app/autoplay_crane.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "game/core/event_names.h"
#include "game/core/gameplay_configuration.h"
#include "game/minigames/removal/car.h"
#include "game/minigames/removal/car_removal_subtask.h"
#include "game/minigames/removal/crane_controller.h"
#include "game/tools/tool_controller.h"

namespace {

// The finger's speed, as a share of its natural speed: full while aiming, gentler with a car on
// the magnet, which then hangs close under it.
constexpr float kAimStep = 1.0f;
constexpr float kCarryStep = 0.7f;
// Close enough over the car to come down on its roof, and over the zone to let go.
constexpr float kOverCar = 0.25f;
constexpr float kOverZone = 0.6f;
// A hanging car still swinging faster than this (metres per second) is not let go yet.
constexpr float kStillEnough = 0.5f;
// Counts of frames below are frames of 60 a second (ToolFinger::FrameScale).
// A press is let go this many frames before the lowering would start, when the crane is not
// over the car yet.
constexpr float kLetGoEarly = 3.0f;
// How long a press may wait for a catch before it counts as a miss.
constexpr float kMissFrames = 150.0f;
// How long to wait for the crane to be back up after a miss before pressing anyway.
constexpr float kMaxWaitFrames = 180.0f;

// A dropped car that has not landed is looked at again after this long, once it lies still.
constexpr float kSettleFrames = 60.0f;
constexpr float kAtRest = 0.05f;

glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.z}; }

bool Still(const Car& car, float speed) {
    const eng::RigidBody* body = car.object().Find<eng::RigidBody>();
    return body == nullptr || glm::length(body->velocity) < speed;
}

eng::SceneObject* LandingZoneOf(CarRemovalSubtask& subtask) {
    eng::SceneObject* zone = nullptr;
    subtask.object().VisitDepthFirst(false, [&zone](eng::SceneObject& o) {
        if (o.layer() == Car::kLandingZoneLayer) {
            const eng::Collider* collider = o.Find<eng::Collider>();
            if (collider != nullptr && collider->trigger) zone = &o;
        }
        return zone == nullptr;
    });
    return zone;
}

const CraneController* CurrentCrane() {
    const ToolController* tools = ToolController::instance();
    if (tools == nullptr || !tools->currentToolTransform || !tools->currentToolInfo) return nullptr;
    return tools->currentToolTransform->object().FindInTree<CraneController>();
}

// The crane is up and still: a press now starts a lowering.
bool Ready(const CraneController& crane) {
    return crane.isCarRemoval && !crane.hasCar && !eng::IsTweenPlaying(crane.pullTween) &&
           std::abs(crane.transform().position().y - GameplayConfiguration::instance()->magnetPosY) < 0.05f;
}

}  // namespace

AutoplayCrane::AutoplayCrane() {
    subscription_.Listen<glm::vec3>(EventName::OnCarPulled, {this, [this](glm::vec3) { appeared_ = true; }});
}

bool AutoplayCrane::CanPlay(CarRemovalSubtask& subtask) {
    return subtask.object().FindInTree<Car>() != nullptr && LandingZoneOf(subtask) != nullptr;
}

void AutoplayCrane::BeforeFrame(eng::World& world, CarRemovalSubtask& subtask) {
    const CraneController* crane = CurrentCrane();
    const Car* car = subtask.object().FindInTree<Car>();
    const eng::SceneObject* zone = LandingZoneOf(subtask);
    if (crane == nullptr || car == nullptr || zone == nullptr || !crane->isCarRemoval || !appeared_) return;
    const float frames = ToolFinger::FrameScale(world);
    if (finger_.down()) heldFrames_ += frames;
    switch (phase_) {
        case Phase::Aim:
            Aim(world, *crane, *car);
            return;
        case Phase::Carry:
            Carry(world, *crane, *car, zone->transform().position());
            return;
        case Phase::Dropped:
            // The car falls into the zone and the subtask ends; one that missed the zone (back
            // where it was parked, or lying beside it) is lifted again once it has come to rest.
            waitFrames_ += frames;
            if (waitFrames_ > kSettleFrames && Ready(*crane) && Still(*car, kAtRest)) {
                phase_ = Phase::Aim;
                waitFrames_ = 0.0f;
            }
            return;
    }
}

void AutoplayCrane::PutFingerDown(eng::World& world) {
    finger_.Grip(world);
    heldFrames_ = 0.0f;
    waitFrames_ = 0.0f;
}

void AutoplayCrane::Aim(eng::World& world, const CraneController& crane, const Car& car) {
    if (crane.hasCar) {
        phase_ = Phase::Carry;
        hangOffset_ = glm::vec2(0.0f);
        return;
    }
    if (!finger_.down()) {
        if (!Ready(crane)) waitFrames_ += ToolFinger::FrameScale(world);
        if (Ready(crane) || waitFrames_ > kMaxWaitFrames) PutFingerDown(world);
        return;
    }
    const bool over = DragTowards(world, car.transform().position(), kAimStep);
    const auto delayFrames =
        static_cast<float>(std::lround(GameplayConfiguration::instance()->pullDownDelay * 60.0f));
    // Not over the car yet: let go before the crane comes down, and press again from where
    // the drag got to. The next frame is taken to be as long as the last: at a low frame rate
    // the press ends that much sooner, before a long frame would run past the delay.
    const float nextFrame = ToolFinger::FrameScale(world) - 1.0f;
    if ((!over && heldFrames_ + nextFrame >= delayFrames - kLetGoEarly) || heldFrames_ > kMissFrames)
        Release(world);
}

void AutoplayCrane::Carry(eng::World& world, const CraneController& crane, const Car& car,
                          const glm::vec3& zone) {
    if (!crane.hasCar) {
        // The car is off the magnet (the finger came up): start over.
        phase_ = Phase::Aim;
        return;
    }
    // Hold still until the crane is back up, so that the car clears what is around it.
    const float top = GameplayConfiguration::instance()->magnetPosY;
    const bool up = !eng::IsTweenPlaying(crane.pullTween) && crane.transform().position().y >= top - 0.05f;
    if (!up) return;
    // The crane is carried to the zone and then held still there until the car stops swinging:
    // dragging on while it swings (at a low frame rate each stride is long) chases the swing and
    // keeps it going. The car, not the magnet, has to come over the zone: one caught off its
    // middle hangs to one side (seen at low frame rates, where the magnet comes down further
    // between two frames), so a car hanging still beside the zone moves the goal by its miss.
    const ToolController* tools = ToolController::instance();
    const glm::vec3 at = tools->currentToolTransform->position();
    glm::vec3 goal = zone - glm::vec3(hangOffset_.x, 0.0f, hangOffset_.y);
    goal.x = std::clamp(goal.x, tools->POS_MIN_X, tools->POS_MAX_X);  // as near as the box lets it
    goal.z = std::clamp(goal.z, tools->POS_MIN_Z, tools->POS_MAX_Z);
    if (glm::length(Flat(goal) - Flat(at)) > kOverCar) {
        DragTowards(world, goal, kCarryStep);
        return;
    }
    if (!Still(car, kStillEnough)) return;
    const glm::vec2 miss = Flat(car.transform().position()) - Flat(zone);
    if (glm::length(miss) < kOverZone) {
        Release(world);
        phase_ = Phase::Dropped;
        waitFrames_ = 0.0f;
        return;
    }
    hangOffset_ += miss;
}

bool AutoplayCrane::DragTowards(eng::World& world, const glm::vec3& goal, float maxStep) {
    const ToolController* tools = ToolController::instance();
    // Where the screen shows the crane's foot, on the ground under it, and the goal there.
    const glm::vec3 at = tools->currentToolTransform->position();
    const float length = glm::length(Flat(goal) - Flat(at));
    if (length < 0.02f) return true;
    finger_.DragTowards(world, glm::vec3(at.x, 0.0f, at.z), glm::vec3(goal.x, 0.0f, goal.z), maxStep);
    return length < kOverCar;
}

void AutoplayCrane::Release(eng::World& world) {
    finger_.Release(world);
    heldFrames_ = 0.0f;
    waitFrames_ = 0.0f;
}
