#include "game/ui/gui_event_system_lock.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/first_instance.h"

void GUIEventSystemLock::Awake() {
    if (!ClaimFirstInstance(instance, *this)) {
        world().Destroy(gameObject());
        return;
    }
    es = eng::Ref<eng::UiInput>(gameObject().GetComponent<eng::UiInput>());
}

void GUIEventSystemLock::LockForTime() {
    if (locked) return;
    Lock();
    Invoke("Unlock", lockTimer);
}

void GUIEventSystemLock::Lock() {
    locked = true;
    es->SetEnabled(false);
}

void GUIEventSystemLock::Unlock() {
    locked = false;
    es->SetEnabled(true);
}
