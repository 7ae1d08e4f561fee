#pragma once
// The component and method registry: how content JSON becomes components and assets.
//
// Each loadable type is registered once, by name, with its fields (by their design names)
// and its callable methods:
//
//   Registry::Instance().Component<Spinner>("Spinner")
//       .Field("degreesPerSecond", &Spinner::degreesPerSecond)
//       .Method("Reverse", &Spinner::Reverse);
//
// Field types that load: bool, int, float, double, std::string, glm::vec2/3/4, enumerations
// with ENG_ENUM_NAMES (by member name), std::vector of those, TemplateRef (a template file),
// Ref<A> for an Asset type A (an asset file), and Ref<SceneObject>, Ref<Transform> and Ref<C> of
// a component type C (a path relative to the template root, resolved once the whole tree is
// built). Methods are `void()` members; Component::ScheduleCall and content callbacks call them.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/content/asset.h"
#include "engine/content/field_codec.h"
#include "engine/scene/component.h"
#include "engine/scene/component_methods.h"

namespace eng {

struct FieldInfo {
    std::string name;
    std::function<void(Trackable&, const nlohmann::json&, LoadContext&)> load;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    bool isAsset = false;
    std::function<std::unique_ptr<Trackable>()> create;
    std::vector<FieldInfo> fields;

    const FieldInfo* FindField(const std::string& fieldName) const;
    const MethodInfo* FindMethod(const std::string& methodName) const;
};

template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // `member` may belong to a base class of T.
    template <typename M, typename Owner>
    TypeBuilder& Field(const std::string& name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>, "the field must be a member of the type or its base");
        for (const auto& existing : info_.fields) {
            if (existing.name == name) return *this;
        }
        info_.fields.push_back(
            {name, [member](Trackable& target, const nlohmann::json& value, LoadContext& ctx) {
                 FieldCodec<M>::Load(static_cast<T&>(target).*member, value, ctx);
             }});
        return *this;
    }

    template <typename Owner>
    TypeBuilder& Method(const std::string& name, void (Owner::*method)()) {
        static_assert(std::is_base_of_v<Owner, T>, "the method must be a member of the type or its base");
        ComponentMethods::Add(typeid(T), name,
                              [method](Component& target) { (static_cast<T&>(target).*method)(); });
        return *this;
    }

    // A named routine: a member that makes the routine, for Component::StartRoutine(name).
    template <typename Owner>
    TypeBuilder& Routine(const std::string& name, std::unique_ptr<eng::Routine> (Owner::*make)()) {
        static_assert(std::is_base_of_v<Owner, T>, "the routine must be a member of the type or its base");
        ComponentMethods::AddRoutine(typeid(T), name,
                                     [make](Component& target) { return (static_cast<T&>(target).*make)(); });
        return *this;
    }

private:
    TypeInfo& info_;
};

class Registry {
public:
    static Registry& Instance();

    template <typename T>
    TypeBuilder<T> Component(const std::string& name) {
        static_assert(std::is_base_of_v<eng::Component, T>, "register components with Component<T>");
        TypeInfo& info = Add(name, typeid(T), false);
        if (!info.create) {
            info.create = [] {
                auto component = std::make_unique<T>();
                SetFrameHooksOf(*component);
                return std::unique_ptr<Trackable>(std::move(component));
            };
        }
        return TypeBuilder<T>(info);
    }

    template <typename T>
    TypeBuilder<T> Asset(const std::string& name) {
        static_assert(std::is_base_of_v<eng::Asset, T>, "register assets with Asset<T>");
        TypeInfo& info = Add(name, typeid(T), true);
        if (!info.create) info.create = [] { return std::unique_ptr<Trackable>(std::make_unique<T>()); };
        return TypeBuilder<T>(info);
    }

    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* Find(const std::type_info& type) const;
    const MethodInfo* FindMethod(const std::type_info& type, const std::string& method) const;
    // The registered name, else the demangled C++ name.
    std::string TypeNameOf(const std::type_info& type) const;

private:
    TypeInfo& Add(const std::string& name, const std::type_info& type, bool isAsset);

    std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

template <typename T>
std::string RegisteredTypeName() {
    return Registry::Instance().TypeNameOf(typeid(T));
}

}  // namespace eng
