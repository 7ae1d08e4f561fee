/*
 * Makes animation clips, animator controllers and the Animator component known to the registry,
 * tying each content key to the member it fills.
 */
#include "engine/anim/register_anim.h"

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/content/registry.h"

namespace eng {

void RegisterAnimTypes() {
    Registry& registry = Registry::Instance();
    registry.Asset<AnimationClip>("AnimationClip")
        .Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("events", &AnimationClip::events)
        .Field("tracks", &AnimationClip::tracks);
    // Only top-level keys are listed; the records inside the lists load through their FieldCodec
    // specialisations.
    registry.Asset<AnimatorController>("AnimatorController")
        .Field("parameters", &AnimatorController::parameters)
        .Field("defaultState", &AnimatorController::defaultState)
        .Field("states", &AnimatorController::states)
        .Field("transitions", &AnimatorController::transitions);
    // The range admits negative speeds here, whereas AnimatorController::OnLoaded refuses them for
    // a state.
    registry.Component<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed, FieldRange::Between(-100, 100));
}

}  // namespace eng
