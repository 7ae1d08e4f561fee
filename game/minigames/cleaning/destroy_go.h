#pragma once
// Timed self-destruction of an effect object: `time` seconds of game time after each enable
// the object goes; with `Particle` its particle emission stops first and the object goes
// another `time` seconds later (2 × time in all), so the last particles can fade.
#include "engine/anim/particle_system.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

class DestroyGO : public eng::Component {
public:
    bool PooledObject = false;  // authored; nothing depends on it
    bool Particle = false;
    float time = 1.0f;
    // The first particle system among the object and its children, found on creation.
    eng::Ref<eng::ParticleSystem> _particle;

    void OnCreate() override;
    void OnEnabled() override;

    void DestroyGONow();
    void DestroyParticle();
};
