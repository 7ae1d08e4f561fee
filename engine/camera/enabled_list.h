#pragma once
// Internal to the camera module: the components of one kind that are enabled right now, in
// the order they were enabled, so the brain does not search the whole scene every frame.
//
// Components add themselves in OnEnabled and remove themselves in OnDisabled (which also runs
// before they are destroyed). The list holds weak references, so an entry whose target is
// gone reads empty and is dropped; entries of other worlds (tests run several) are skipped.
#include <algorithm>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace eng::camera_detail {

template <typename T>
class EnabledList {
public:
    static void Add(T& component) {
        Remove(component);
        Entries().push_back(Ref<T>(component));
    }
    static void Remove(T& component) {
        auto& entries = Entries();
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&](const Ref<T>& e) { return !e || e.get() == &component; }),
                      entries.end());
    }
    // Calls `visit` with each enabled component of `world`, oldest first, without allocating
    // (the brain asks every frame). `visit` must not add or remove entries.
    template <typename Visit>
    static void ForEachInWorld(const World& world, Visit&& visit) {
        for (const Ref<T>& entry : Entries()) {
            T* component = entry.get();
            if (component != nullptr && &component->world() == &world) visit(*component);
        }
    }

private:
    static std::vector<Ref<T>>& Entries() {
        static std::vector<Ref<T>> entries;
        return entries;
    }
};

}  // namespace eng::camera_detail
