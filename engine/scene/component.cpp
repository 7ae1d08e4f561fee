/*
 * Gives a component its switching on and off, its routines and its calls by method name. Routines
 * and delayed calls are handed to the world's routine runner with this component as their owner,
 * which is how they can later be stopped together or cancelled by name. Names are resolved through
 * ComponentMethods by the object's dynamic type, and an unknown name is logged and starts nothing.
 */
#include "engine/scene/component.h"

#include <vector>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/type_name.h"
#include "engine/scene/component_methods.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace eng {

Transform& Component::transform() const { return object_->transform(); }

World& Component::world() const { return object_->world(); }

bool Component::isLive() const { return enabled_ && !destroying_ && object_->isActiveInTree(); }

std::string Component::ToString() const {
    return object_->name() + " (" + RegisteredTypeName(typeid(*this)) + ")";
}

void Component::UnwatchDisabling(DisablingWatcher& watcher) { std::erase(disablingWatchers_, &watcher); }

void Component::SetEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    // The flag is already stored, but outside the scene, during destruction or under an inactive
    // object no callback runs and the world is not told.
    if (!object_->inScene_ || destroying_ || !object_->isActiveInTree()) return;
    World& w = world();
    if (value) {
        if (!created_) {
            // Set before the call, so that OnCreate switching its own component off and on does
            // not run it a second time.
            created_ = true;
            GuardedCall([&] { OnCreate(); });
        }
        w.EnableComponent(*this);
    } else {
        w.DisableComponent(*this);
    }
}

RoutineHandle Component::StartRoutine(std::unique_ptr<Routine> routine) {
    // enabled_ is not checked: a disabled component on an active object can still start routines.
    // A refused start returns an empty handle.
    if (!object_->isActiveInTree() || destroying_) {
        Log::Error("Routine not started: its object '" + object_->name() +
                   "' is inactive or being destroyed.");
        return {};
    }
    return world().routines().Start(*this, std::move(routine));
}

RoutineHandle Component::StartRoutine(std::function<Wait()> step) {
    return StartRoutine(std::make_unique<FunctionRoutine>(std::move(step)));
}

RoutineHandle Component::StartRoutine(const std::string& routineName) {
    const RoutineInfo* routine = ComponentMethods::FindRoutine(typeid(*this), routineName);
    if (routine == nullptr) {
        Log::Error("StartRoutine: " + RegisteredTypeName(typeid(*this)) + " has no registered routine '" +
                   routineName + "'; nothing was started.");
        return {};
    }
    return StartRoutine(routine->make(*this));
}

void Component::StopRoutine(const RoutineHandle& handle) { world().routines().Stop(handle); }

void Component::StopAllRoutines() { world().routines().StopAll(*this); }

void Component::ScheduleCall(const std::string& methodName, float seconds) {
    Schedule(methodName, seconds, false);
}

void Component::ScheduleCallInRealTime(const std::string& methodName, float seconds) {
    Schedule(methodName, seconds, true);
}

void Component::Schedule(const std::string& methodName, float seconds, bool realTime) {
    const MethodInfo* method = ComponentMethods::Find(typeid(*this), methodName);
    if (method == nullptr) {
        Log::Error("ScheduleCall: " + RegisteredTypeName(typeid(*this)) + " has no registered method '" +
                   methodName + "'; nothing was scheduled.");
        return;
    }
    // The component may be gone when the call comes due, so the lambda holds a Ref and tests it
    // first. The method is held as a plain pointer, so its registry entry must stay in place until
    // then.
    Ref<Component> self(this);
    auto call = [self, method] {
        if (self) method->call(*self.get());
    };
    const FrameClock& clock = world().clock();
    // The due time is absolute: 2 seconds asked at game time 12.5 gives 14.5. The flag goes along
    // because the number alone does not tell which clock it counts on.
    world().routines().ScheduleCall(*this, methodName, call,
                                    (realTime ? clock.realTime() : clock.gameTime()) + seconds, realTime);
}

void Component::CancelScheduledCall(const std::string& methodName) {
    world().routines().CancelScheduledCall(*this, methodName);
}

bool Component::IsCallScheduled(const std::string& methodName) const {
    return object_->world().routines().IsCallScheduled(*this, methodName);
}

}  // namespace eng
