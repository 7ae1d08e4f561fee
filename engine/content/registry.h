#pragma once
// The component and method registry: how content JSON becomes components and assets.
//
// Each loadable type is registered once, by name, with its fields (by the names content files
// give them) and its callable methods:
//
//   Registry::Instance().Component<Spinner>("Spinner")
//       .Field("degreesPerSecond", &Spinner::degreesPerSecond)
//       .Method("Reverse", &Spinner::Reverse);
//
// Field types that load: bool, int, float, double, std::string, glm::vec2/3/4, enumerations
// with ENG_ENUM_NAMES (by member name), std::vector of those, TemplateRef (a template file),
// Ref<A> for an Asset type A (an asset file), and Ref<SceneObject>, Ref<Transform> and Ref<C> of
// a component type C (a path relative to the template root, resolved once the whole tree is
// built).
//
// A number field may carry the range play needs of it, declared with its registration, so that
// the start-up check and building refuse the same values in the same words:
//
//   .Field("mass", &RigidBody::mass, FieldRange::Positive(1e6))
//
// A range applies to a number, to each element of a vector of numbers and to each number of a
// list of them. Methods are `void()` members; Component::ScheduleCall and content callbacks call them.
#include <functional>
#include <limits>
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

// The values a number field accepts: from `min` (excluded when `minExcluded`) to `max`.
struct FieldRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool minExcluded = false;

    // More than 0 and at most `max`: a mass, a size, a speed play divides by or needs moving.
    static constexpr FieldRange Positive(double max) { return {0.0, max, true}; }
    // From 0 to `max`: a delay, a duration, a force that may be off.
    static constexpr FieldRange NotNegative(double max) { return {0.0, max, false}; }
    static constexpr FieldRange Between(double min, double max) { return {min, max, false}; }

    bool Contains(double value) const { return (minExcluded ? value > min : value >= min) && value <= max; }
    // "more than 0 and at most 1000000", "from 0 to 1"
    std::string Describe() const;
};

namespace content_detail {

template <typename>
struct IsVector : std::false_type {};
template <typename E>
struct IsVector<std::vector<E>> : std::true_type {};

template <typename M>
constexpr bool IsRanged() {
    if constexpr (IsVector<M>::value) {
        return IsRanged<typename M::value_type>();
    } else {
        return (std::is_arithmetic_v<M> && !std::is_same_v<M, bool>) || std::is_same_v<M, glm::vec2> ||
               std::is_same_v<M, glm::vec3> || std::is_same_v<M, glm::vec4>;
    }
}

[[noreturn]] void FailRange(double value, const FieldRange& range, const LoadContext& ctx);

// Fails at `ctx` when a number of `value` lies outside `range`; other types are not numbers.
template <typename M>
void CheckRange(const M& value, const FieldRange& range, const LoadContext& ctx) {
    if constexpr (std::is_arithmetic_v<M> && !std::is_same_v<M, bool>) {
        if (!range.Contains(static_cast<double>(value))) FailRange(static_cast<double>(value), range, ctx);
    } else if constexpr (std::is_same_v<M, glm::vec2> || std::is_same_v<M, glm::vec3> ||
                         std::is_same_v<M, glm::vec4>) {
        for (glm::length_t i = 0; i < M::length(); ++i) {
            CheckRange(value[i], range, ctx.At(static_cast<std::size_t>(i)));
        }
    } else if constexpr (IsVector<M>::value) {
        for (std::size_t i = 0; i < value.size(); ++i) CheckRange(value[i], range, ctx.At(i));
    }
}

}  // namespace content_detail

// The field types a FieldRange applies to.
template <typename M>
inline constexpr bool Ranged = content_detail::IsRanged<M>();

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
    // A rule between fields, run once all of an entry's fields have loaded (building and
    // checking alike); fails at the entry's place. Empty when the type has none.
    std::function<void(const Trackable&, const LoadContext&)> check;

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
        return AddField(name, member, nullptr);
    }
    // A number field with the values play needs of it; a value outside fails where it stands.
    template <typename M, typename Owner>
    TypeBuilder& Field(const std::string& name, M Owner::*member, FieldRange range) {
        static_assert(Ranged<M>, "a range applies to numbers, vectors and lists of them");
        return AddField(name, member, &range);
    }

    // A rule between the loaded fields (an index into another field's list): `rule` calls
    // ctx.Fail (or ctx.At(field).Fail) when the entry breaks it.
    TypeBuilder& Check(std::function<void(const T&, const LoadContext&)> rule) {
        info_.check = [rule = std::move(rule)](const Trackable& target, const LoadContext& ctx) {
            rule(static_cast<const T&>(target), ctx);
        };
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
    template <typename M, typename Owner>
    TypeBuilder& AddField(const std::string& name, M Owner::*member, const FieldRange* range) {
        static_assert(std::is_base_of_v<Owner, T>, "the field must be a member of the type or its base");
        for (const auto& existing : info_.fields) {
            if (existing.name == name) return *this;
        }
        if (range == nullptr) {
            info_.fields.push_back(
                {name, [member](Trackable& target, const nlohmann::json& value, LoadContext& ctx) {
                     FieldCodec<M>::Load(static_cast<T&>(target).*member, value, ctx);
                 }});
        } else if constexpr (Ranged<M>) {
            info_.fields.push_back(
                {name,
                 [member, range = *range](Trackable& target, const nlohmann::json& value, LoadContext& ctx) {
                     M& field = static_cast<T&>(target).*member;
                     FieldCodec<M>::Load(field, value, ctx);
                     content_detail::CheckRange(field, range, ctx);
                 }});
        }
        return *this;
    }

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
