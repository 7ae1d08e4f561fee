#include "game/minigames/cleaning/destroy_go.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

void DestroyGO::Awake() {
    _particle = eng::Ref<eng::ParticleSystem>(gameObject().GetComponentInChildren<eng::ParticleSystem>());
}

void DestroyGO::OnEnable() { Invoke(Particle ? "DestroyParticle" : "DestroyGONow", time); }

void DestroyGO::DestroyGONow() { world().Destroy(gameObject()); }

void DestroyGO::DestroyParticle() {
    _particle->emission.enabled = false;
    Invoke("DestroyGONow", time);
}
