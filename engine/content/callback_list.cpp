/*
 * Holds two lists of calls, those bound by registered method name and those added by code, and
 * runs both when fired. Loading checks a call's type and method at once but its target later:
 * under a content check the target becomes a recorded reference, otherwise a deferred step fills
 * it in. Until that step has run, the target is empty and Fire() passes the call over.
 */
#include "engine/content/callback_list.h"

#include <algorithm>
#include <typeindex>

#include "engine/core/guard.h"
#include "engine/core/log.h"

namespace eng {
namespace {

// The result refers into `call` and lasts only as long as that JSON. The key is tested first
// because operator[] on a const object requires it to exist.
const std::string& StringKey(const nlohmann::json& call, const char* key, const LoadContext& ctx) {
    if (!call.contains(key)) ctx.Fail(std::string("a call needs \"") + key + "\"");
    const auto& value = call[key];
    if (!value.is_string()) ctx.At(key).Fail("expected a string, found " + JsonTypeName(value));
    return value.get_ref<const std::string&>();
}

}  // namespace

CallbackList::ListenerId CallbackList::AddListener(std::function<void()> listener) {
    const ListenerId id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void CallbackList::RemoveListener(ListenerId id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [id](const auto& entry) { return entry.first == id; }),
                     listeners_.end());
}

bool CallbackList::AddPersistentCall(Component& target, const std::string& methodName) {
    // typeid of a reference gives the dynamic type, so a derived component is looked up under its
    // own type, not under Component.
    const MethodInfo* method = Registry::Instance().FindMethod(typeid(target), methodName);
    const std::string typeName = Registry::Instance().TypeNameOf(typeid(target));
    if (method == nullptr) {
        Log::Error("CallbackList: " + typeName + " has no registered method '" + methodName + "'");
        return false;
    }
    persistent_.push_back({Ref<Component>(target), method, typeName, methodName});
    return true;
}

void CallbackList::Fire() const {
    // Copies: a call may add or remove listeners, or destroy the owner of this list.
    const std::vector<PersistentCall> calls = persistent_;
    const auto listeners = listeners_;
    for (const PersistentCall& call : calls) {
        // Read at the moment of the call, so a target destroyed by an earlier call of this same
        // run is skipped too.
        Component* target = call.target.get();
        if (target == nullptr || call.method == nullptr) continue;
        GuardedCall([&] { call.method->call(*target); });
    }
    for (const auto& entry : listeners) GuardedCall(entry.second);
}

Component* FindComponentOfRegisteredType(const SceneObject& object, const TypeInfo& info) {
    for (const auto& owned : object.components()) {
        Component& component = *owned;
        // An exact match: a component of a class derived from the registered one is not found. Of
        // several matches the first wins.
        if (std::type_index(typeid(component)) == info.type) return &component;
    }
    return nullptr;
}

void FieldCodec<CallbackList>::Load(CallbackList& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected an array of calls, found " + JsonTypeName(j));
    // A target needs either a reach that records it, or a resolver together with a queue for
    // later.
    if (ctx.reach == nullptr && (!ctx.resolvePath || ctx.deferred == nullptr))
        ctx.Fail("callback lists are not allowed here");
    out.persistent_.clear();
    // Sized once up front, so that each deferred step can find its entry by index.
    out.persistent_.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        LoadContext at = ctx.At(i);
        const auto& call = j[i];
        if (!call.is_object()) at.Fail("a call is an object with \"target\", \"component\" and \"method\"");
        for (const auto& [key, value] : call.items()) {
            if (key != "target" && key != "component" && key != "method")
                at.At(key).Fail("unknown key '" + key + "' of a call");
        }
        const std::string path = StringKey(call, "target", at);
        const std::string typeName = StringKey(call, "component", at);
        const std::string methodName = StringKey(call, "method", at);
        const TypeInfo* info = Registry::Instance().Find(typeName);
        if (info == nullptr || info->isAsset)
            at.At("component").Fail("unknown component type '" + typeName + "'");
        const MethodInfo* method = info->FindMethod(methodName);
        if (method == nullptr) at.At("method").Fail(typeName + " has no method '" + methodName + "'");
        CallbackList::PersistentCall& slot = out.persistent_[i];
        slot.method = method;
        slot.componentType = typeName;
        slot.methodName = methodName;
        if (ctx.reach != nullptr) {
            // Copied into the predicate, which runs later, when the file's outline is complete. A
            // check has no live object to bind, so `target` stays empty.
            const std::type_index type = info->type;
            ctx.reach->Reference(
                {path, [type](const Component& c) { return std::type_index(typeid(c)) == type; }, info->name},
                at.At("target"));
            continue;
        }
        // Resolved once the whole tree exists; the list lives in a component, so its address
        // is stable until then.
        ctx.deferred->push_back([&out, i, path, info, at] {
            // The list and the index are captured rather than the slot, so growth of the vector
            // cannot leave a dangling reference.
            SceneObject* object = at.resolvePath(path);
            if (object == nullptr) at.At("target").Fail("path '" + path + "' resolves to no object");
            Component* component = FindComponentOfRegisteredType(*object, *info);
            if (component == nullptr)
                at.At("target").Fail("'" + path + "' has no " + info->name + " component");
            out.persistent_[i].target = Ref<Component>(component);
        });
    }
}

}  // namespace eng
