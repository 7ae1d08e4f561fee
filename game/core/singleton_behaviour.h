#pragma once
// The base of the game's scene-wide managers: T::instance() reaches the one T component,
// finding it in the scene or, when the scene has none, creating a stand-by object
// "<T>_EMERGENCY_SINGLETON" with a fresh T (which then has only the class's defaults).
//
// The cache is a weak reference, so after the cached component is destroyed the next access
// searches again. The base does not remove duplicates; classes that must be unique do that
// themselves when created.
#include <string>

#include "engine/content/registry.h"
#include "engine/scene/world.h"

template <typename T>
class SingletonBehaviour : public eng::Component {
public:
    // Never null.
    static T* instance() {
        if (!_instance) _instance = eng::World::Current().FindInScene<T>();
        if (!_instance) {
            eng::SceneObject& holder =
                eng::World::Current().CreateObject(eng::RegisteredTypeName<T>() + "_EMERGENCY_SINGLETON");
            T& created = holder.AddComponent<T>();
            _instance = eng::Ref<T>(created);
        }
        return _instance.get();
    }

    // The one T if the scene has it, else nullptr; never creates a stand-by. For "if the
    // manager exists" checks.
    static T* Existing() {
        if (!_instance) _instance = eng::World::Current().FindInScene<T>();
        return _instance.get();
    }

protected:
    static inline eng::Ref<T> _instance;
};
