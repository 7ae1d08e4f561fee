/*
 * Runs the object's end as calls scheduled by method name, so renaming either method means
 * changing its string here too.
 */
#include "game/minigames/cleaning/destroy_go.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

void DestroyGO::OnCreate() {
    _particle = eng::Ref<eng::ParticleSystem>(object().FindInTree<eng::ParticleSystem>());
}

void DestroyGO::OnEnabled() { ScheduleCall(Particle ? "DestroyParticle" : "DestroyGONow", time); }

void DestroyGO::DestroyGONow() { world().Destroy(object()); }

// With a time of 1.5, emission stops at 1.5 seconds and the object goes at 3.
void DestroyGO::DestroyParticle() {
    _particle->emitter.enabled = false;
    ScheduleCall("DestroyGONow", time);
}
