#pragma once
// The rule of the managers that keep their own static instance (camera manager, time manager,
// GUI system, input lock, analytics and social managers): the first one created wins, and a
// later one removes itself. What "itself" is (the component or its whole object) is each
// class's own choice.
#include "engine/core/ref.h"

// Makes `self` the instance when there is none; true when `self` is the instance.
template <typename T>
bool ClaimFirstInstance(eng::Ref<T>& instance, T& self) {
    if (!instance) instance = eng::Ref<T>(self);
    return instance.get() == &self;
}
