#include "game/minigames/cleaning/destroyable_zone.h"

#include <cstdint>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace {

constexpr std::int64_t kLastArmingFrame = 10;

}  // namespace

void DestroyableZone::Awake() {
    if (!collider) collider = eng::Ref<eng::Collider>(gameObject().GetComponent<eng::Collider>());
    isOn = false;
    collider->SetEnabled(false);
}

void DestroyableZone::Start() {
    isOn = true;
    steppedWhileOn_ = false;
    collider->SetEnabled(true);
}

void DestroyableZone::FixedUpdate() {
    if (isOn) steppedWhileOn_ = true;
}

void DestroyableZone::Update() {
    if (!isOn || world().time().frameCount() <= kLastArmingFrame || !steppedWhileOn_) return;
    collider->SetEnabled(false);
    isOn = false;
}
