#include "game/minigames/cleaning/particle_trigger.h"

#include "engine/anim/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"

void ParticleTrigger::OnTriggerEnter(eng::Collider& other) {
    if (played || !other.gameObject().CompareTag(tags)) return;
    eng::Ref<eng::ParticleSystem>(gameObject().GetComponent<eng::ParticleSystem>())->Play();
    played = true;
}
