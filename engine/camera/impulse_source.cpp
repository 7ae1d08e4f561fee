/*
 * Keeps a list of running impulses, ages them in OnFrame and sums them on request in
 * CurrentOffset. Enabling and disabling the component enters it in and removes it from the list
 * the camera brain walks.
 */
#include "engine/camera/impulse_source.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/camera/enabled_list.h"
#include "engine/scene/world.h"

namespace eng {

void ImpulseSource::GenerateImpulse(float force) { impulses_.push_back({force, 0.0f}); }

glm::vec3 ImpulseSource::CurrentOffset() const {
    // Guards the division below; the negated test also catches NaN.
    if (!(duration > 0.0f)) return glm::vec3(0.0f);
    float sum = 0.0f;
    for (const Impulse& impulse : impulses_) {
        const float remaining = std::clamp(1.0f - impulse.elapsed / duration, 0.0f, 1.0f);
        const float wave = std::sin(2.0f * std::numbers::pi_v<float> * frequency * impulse.elapsed);
        // With duration 0.4, an impulse aged 0.1 has `remaining` 0.75, so 0.5625 of its strength
        // is left.
        sum += impulse.force * amplitude * remaining * remaining * wave;
    }
    return direction * sum;
}

void ImpulseSource::OnFrame() {
    const FrameClock& clock = world().clock();
    const float delta = ignoreTimeScale ? clock.realDelta() : clock.gameDelta();
    for (Impulse& impulse : impulses_) impulse.elapsed += delta;
    // An impulse goes once `elapsed` reaches `duration`, where its offset is already zero, so
    // removal causes no jump.
    impulses_.erase(std::remove_if(impulses_.begin(), impulses_.end(),
                                   [this](const Impulse& i) { return !(i.elapsed < duration); }),
                    impulses_.end());
}

void ImpulseSource::OnEnabled() { camera_detail::EnabledList<ImpulseSource>::Add(*this); }

void ImpulseSource::OnDisabled() {
    impulses_.clear();
    camera_detail::EnabledList<ImpulseSource>::Remove(*this);
}

}  // namespace eng
