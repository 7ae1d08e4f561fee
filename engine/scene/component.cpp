#include "engine/scene/component.h"

#include "engine/content/registry.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/guard.h"
#include "engine/scene/world.h"

namespace eng {

Transform& Component::transform() const { return gameObject_->transform(); }

World& Component::world() const { return gameObject_->world(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && gameObject_->activeInHierarchy();
}

std::string Component::ToString() const {
    return gameObject_->name() + " (" + Registry::Instance().TypeNameOf(typeid(*this)) + ")";
}

void Component::SetEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    if (!gameObject_->inScene_ || destroying_ || !gameObject_->activeInHierarchy()) return;
    World& w = world();
    if (value) {
        if (!awoken_) {
            awoken_ = true;
            GuardedCall([&] { Awake(); });
        }
        w.EnableComponent(*this);
    } else {
        w.DisableComponent(*this);
    }
}

RoutineHandle Component::StartRoutine(std::unique_ptr<Routine> routine) {
    if (!gameObject_->activeInHierarchy() || destroying_) {
        Log::Error("Coroutine couldn't be started because the game object '" + gameObject_->name() +
                   "' is inactive!");
        return {};
    }
    return world().routines().Start(*this, std::move(routine));
}

RoutineHandle Component::StartRoutine(std::function<Wait()> step) {
    return StartRoutine(std::make_unique<FunctionRoutine>(std::move(step)));
}

void Component::StopRoutine(const RoutineHandle& handle) { world().routines().Stop(handle); }

void Component::StopAllRoutines() { world().routines().StopAll(*this); }

void Component::Invoke(const std::string& methodName, float seconds) {
    const MethodInfo* method = Registry::Instance().FindMethod(typeid(*this), methodName);
    if (method == nullptr) {
        Log::Error("Trying to Invoke method: " + Registry::Instance().TypeNameOf(typeid(*this)) + "." +
                   methodName + " couldn't be called.");
        return;
    }
    Ref<Component> self(this);
    auto call = [self, method] {
        if (self) method->call(*self.get());
    };
    world().routines().Invoke(*this, methodName, call, world().time().time() + seconds);
}

void Component::CancelInvoke(const std::string& methodName) {
    world().routines().CancelInvoke(*this, methodName);
}

bool Component::IsInvoking(const std::string& methodName) const {
    return gameObject_->world().routines().IsInvoking(*this, methodName);
}

}  // namespace eng
