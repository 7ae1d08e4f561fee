/*
 * Opens the zone's collider for a short window at its first frame and closes it from OnFrame.
 */
#include "game/minigames/cleaning/destroyable_zone.h"

#include <cstdint>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace {

constexpr std::int64_t kLastArmingFrame = 10;

}  // namespace

void DestroyableZone::OnCreate() {
    if (!collider) collider = eng::Ref<eng::Collider>(object().Find<eng::Collider>());
    isOn = false;
    collider->SetEnabled(false);
}

void DestroyableZone::OnFirstFrame() {
    isOn = true;
    steppedWhileOn_ = false;
    collider->SetEnabled(true);
}

void DestroyableZone::OnFixedStep() {
    if (isOn) steppedWhileOn_ = true;
}

void DestroyableZone::OnFrame() {
    // The count is the world's, not the zone's age: frame 10 still waits, while a zone created at
    // frame 500 waits only for a physics step.
    if (!isOn || world().clock().frameNumber() <= kLastArmingFrame || !steppedWhileOn_) return;
    collider->SetEnabled(false);
    isOn = false;
}
