#pragma once
// A camera shake on request. Each GenerateImpulse starts one impulse: an oscillation along
// `direction` at `frequency` whose amplitude falls from `amplitude` to nothing over `duration`
// seconds (quadratically, so it fades out smoothly). Impulses of one source add up, and the
// camera brain adds the sum of every enabled source of its world to the pose it shows.
//
// Impulses run on unscaled time by default (ignoreTimeScale), like the brain's blends: a shake
// in slow motion keeps its feel. A disabled source stops its running impulses.
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/component.h"

namespace eng {

class ImpulseSource : public Component {
public:
    float amplitude = 0.25f;       // world units at the start
    float frequency = 12.0f;       // oscillations per second
    float duration = 0.4f;         // seconds until the impulse has died away
    glm::vec3 direction{0, 1, 0};  // world axis of the shake
    bool ignoreTimeScale = true;

    void GenerateImpulse() { GenerateImpulse(1.0f); }
    // `force` scales the amplitude of this one impulse.
    void GenerateImpulse(float force);

    // The summed offset of the running impulses, world units.
    glm::vec3 CurrentOffset() const;
    int activeImpulseCount() const { return static_cast<int>(impulses_.size()); }

    void OnFrame() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    struct Impulse {
        float force;
        float elapsed;
    };
    std::vector<Impulse> impulses_;
};

}  // namespace eng
