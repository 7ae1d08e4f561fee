#include "engine/ui/button.h"

#include "engine/platform/audio.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"

namespace eng {

bool Button::IsInteractable() const {
    return interactable && isLive() && GroupStateOf(object()).interactable;
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    // Every button clicks, in a run that can be heard: the sound named "ui.click", when there is one.
    if (AudioMixer* mixer = Audio::mixer()) mixer->Play(mixer->FindClip("ui.click"), 0.8f);
    onClick.Fire();
    return true;
}

}  // namespace eng
