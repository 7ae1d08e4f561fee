#pragma once
// Callback lists: what a button does when clicked, what a panel does when it shows or hides.
//
// In content a list is an array of calls, each naming a target object, a component type on it
// and a method registered for that type:
//
//   "onClick": [ { "target": "Panels/Menu", "component": "MenuPanel",
//                  "method": "OnPlayClick" } ]
//
// "target" is a path like every reference field: relative to the root of the file that holds
// it ("." is the root itself); in a scene file it starts with a root object's name. The
// component must be of exactly the named type. All three are checked when the file loads, so a
// misspelt method is one content error, not a silent dead button.
//
// Code adds its own listeners with AddListener. Fire() runs the content calls in order, then
// the code listeners in the order they were added; each runs behind the error barrier, so one
// failing call does not skip the others. A call whose target has been destroyed is skipped.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/registry.h"

namespace eng {

class CallbackList {
public:
    // One call bound in content (or added by code with AddPersistentCall).
    struct PersistentCall {
        Ref<Component> target;
        const MethodInfo* method = nullptr;  // owned by the registry, which lives for the process
        std::string componentType;
        std::string methodName;
    };
    using ListenerId = int;

    ListenerId AddListener(std::function<void()> listener);
    void RemoveListener(ListenerId id);
    // Removes the code listeners; the content calls stay.
    void RemoveAllListeners() { listeners_.clear(); }

    // Binds `methodName` of `target`'s registered type, as content does. Returns false (and
    // logs) when the type has no such method.
    bool AddPersistentCall(Component& target, const std::string& methodName);

    void Fire() const;

    const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }
    std::size_t listenerCount() const { return listeners_.size(); }

private:
    template <typename T, typename Enable>
    friend struct FieldCodec;

    std::vector<PersistentCall> persistent_;
    std::vector<std::pair<ListenerId, std::function<void()>>> listeners_;
    ListenerId nextId_ = 1;
};

// The component of exactly the registered type `info` on `object`, or nullptr.
Component* FindComponentOfRegisteredType(const SceneObject& object, const TypeInfo& info);

template <>
struct FieldCodec<CallbackList> {
    static void Load(CallbackList& out, const nlohmann::json& j, LoadContext& ctx);
};

}  // namespace eng
