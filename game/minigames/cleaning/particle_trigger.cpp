/*
 * Starts the particle system at the first entry of a matching collider; `played` then turns later
 * entries away.
 */
#include "game/minigames/cleaning/particle_trigger.h"

#include "engine/anim/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"

void ParticleTrigger::OnTriggerBegin(eng::Collider& other) {
    if (played || !other.object().HasTag(tags)) return;
    eng::Ref<eng::ParticleSystem>(object().Find<eng::ParticleSystem>())->Play();
    played = true;
}
