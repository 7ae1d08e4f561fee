/*
 * Keeps one record per registered name and answers lookups by name or by C++ type. byName_ owns
 * the records and byType_ points into them, so both are filled together when a name is first
 * added. Callable methods are not in the record: those lookups go on to ComponentMethods, keyed by
 * the type.
 */
#include "engine/content/registry.h"

#include "engine/core/type_name.h"

namespace eng {

const FieldInfo* TypeInfo::FindField(const std::string& fieldName) const {
    for (const auto& field : fields) {
        if (field.name == fieldName) return &field;
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& methodName) const {
    return ComponentMethods::Find(type, methodName);
}

Registry& Registry::Instance() {
    static Registry registry;
    return registry;
}

TypeInfo& Registry::Add(const std::string& name, const std::type_info& type, bool isAsset) {
    auto& slot = byName_[name];
    // A name seen before returns its record unchanged, so the first registration decides the type
    // and the asset flag.
    if (!slot) {
        slot = std::make_unique<TypeInfo>();
        slot->name = name;
        slot->type = type;
        slot->isAsset = isAsset;
        byType_[std::type_index(type)] = slot.get();
        SetRegisteredTypeName(type, name);
    }
    return *slot;
}

const TypeInfo* Registry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::Find(const std::type_info& type) const {
    auto it = byType_.find(std::type_index(type));
    return it == byType_.end() ? nullptr : it->second;
}

const MethodInfo* Registry::FindMethod(const std::type_info& type, const std::string& method) const {
    return ComponentMethods::Find(type, method);
}

std::string Registry::TypeNameOf(const std::type_info& type) const { return RegisteredTypeName(type); }

}  // namespace eng
