#pragma once
// Plays the particle system of its object once, the first time a collider with the tag `tags`
// enters its trigger.
#include <string>

#include "engine/scene/component.h"

class ParticleTrigger : public eng::Component {
public:
    std::string tags;  // one tag, compared exactly
    bool played = false;

    void OnTriggerBegin(eng::Collider& other) override;
};
