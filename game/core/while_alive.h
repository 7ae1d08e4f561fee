#pragma once
// Completion steps of fades and delayed calls that may come due after their component is gone
// (a panel removed with its scene while a fade or a delay was running): the step runs on the
// component while it exists and is dropped once it has been destroyed.
#include <functional>
#include <utility>

#include "engine/core/ref.h"

template <typename C, typename Step>
std::function<void()> WhileAlive(C& owner, Step step) {
    eng::Ref<C> self(owner);
    return [self, step = std::move(step)] {
        if (C* alive = self.get()) step(*alive);
    };
}
