#include "game/ui/gui_event_system_lock.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/core/first_instance.h"

void GUIEventSystemLock::OnCreate() {
    if (!ClaimFirstInstance(instance, *this)) {
        world().Destroy(object());
        return;
    }
    es = eng::Ref<eng::UiInput>(object().Find<eng::UiInput>());
}

void GUIEventSystemLock::LockForTime() {
    if (locked) return;
    Lock();
    // On real time: a tap on a screen over a paused game must unlock too.
    ScheduleCallInRealTime("Unlock", lockTimer);
}

void GUIEventSystemLock::Lock() {
    locked = true;
    es->SetEnabled(false);
}

void GUIEventSystemLock::Unlock() {
    locked = false;
    es->SetEnabled(true);
}
