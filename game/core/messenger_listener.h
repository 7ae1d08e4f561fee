#pragma once
// The event bus's listener: Callback<Args...>, a handler for broadcasts of the payload `Args...`,
// bound to an owner. Two listeners are equal when owner and handler are, so a listener made
// again for the same owner and handler finds the registration of the first.
//
// PayloadTypeName<T> gives the readable type names that the bus's messages quote.
#include <cstring>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/type_name.h"

// The readable name of a payload type in the bus's messages ("Callback<GameState, GameState>").
// Falls back to the demangled name; a header may specialize it for its own types.
template <typename T>
struct PayloadTypeName {
    static std::string Get() { return eng::DemangledTypeName(typeid(T)); }
};
template <typename T>
struct PayloadTypeName<const T> {
    static std::string Get() { return "const " + PayloadTypeName<T>::Get(); }
};
template <typename T>
struct PayloadTypeName<T*> {
    static std::string Get() { return PayloadTypeName<T>::Get() + "*"; }
};
template <>
struct PayloadTypeName<std::string> {
    static std::string Get() { return "std::string"; }
};
template <>
struct PayloadTypeName<glm::vec2> {
    static std::string Get() { return "glm::vec2"; }
};
template <>
struct PayloadTypeName<glm::vec3> {
    static std::string Get() { return "glm::vec3"; }
};
template <>
struct PayloadTypeName<glm::vec4> {
    static std::string Get() { return "glm::vec4"; }
};

namespace messenger_detail {

template <typename... T>
struct TypeList {};

// A handler may take each payload value by value or by const reference.
template <typename... Params, typename... Payload>
constexpr bool ParamsMatch(TypeList<Params...>, TypeList<Payload...>) {
    if constexpr (sizeof...(Params) != sizeof...(Payload)) {
        return false;
    } else {
        return (... && (std::is_same_v<Params, Payload> || std::is_same_v<Params, const Payload&>));
    }
}

// A callable listener: anything but a member pointer that takes the payload.
template <typename Handler, typename... Payload>
inline constexpr bool kIsListenerFunction =
    std::is_invocable_v<Handler&, const Payload&...> && !std::is_member_pointer_v<Handler>;
template <typename Handler, typename... Payload>
concept ListenerFunction = kIsListenerFunction<std::decay_t<Handler>, Payload...>;

struct ErasedClass;
using ErasedMethod = void (ErasedClass::*)();

}  // namespace messenger_detail

// A listener for a broadcast of `Args...`: a member function bound to its owner, or a callable
// with an explicit key that stands for the owner (tests and tools). Cheap to copy.
template <typename... Args>
class Callback {
public:
    // `owner->*method`. Identity: the owner (as the class that declares `method`) and `method`;
    // member functions of different classes never compare equal.
    template <typename Owner, typename Class, typename... Params>
    Callback(Owner* owner, void (Class::*method)(Params...)) {
        Bind<Class>(owner, method);
    }
    template <typename Owner, typename Class, typename... Params>
    Callback(const Owner* owner, void (Class::*method)(Params...) const) {
        Bind<const Class>(owner, method);
    }

    // `handler`, keyed by `key`. Identity: the key and the handler's type, so a lambda written
    // at one place and made again with the same key is the same listener.
    template <messenger_detail::ListenerFunction<Args...> Handler>
    Callback(const void* key, Handler&& handler)
        : owner_(key),
          handlerType_(&typeid(std::decay_t<Handler>)),
          invoke_(&InvokeFunction<std::decay_t<Handler>>),
          sameHandler_(&SameFunction),
          function_(std::make_shared<std::decay_t<Handler>>(std::forward<Handler>(handler))) {}

    void operator()(const Args&... args) const { invoke_(*this, args...); }

    friend bool operator==(const Callback& a, const Callback& b) {
        return a.owner_ == b.owner_ && *a.handlerType_ == *b.handlerType_ && a.sameHandler_(a, b);
    }

    // "Callback<float>", "Callback<GameState, GameState>", "Callback<>".
    static std::string TypeName() {
        std::string name = "Callback<";
        bool first = true;
        ((name += first ? "" : ", ", name += PayloadTypeName<Args>::Get(), first = false), ...);
        static_cast<void>(first);
        return name + ">";
    }

private:
    static constexpr std::size_t kMethodSize = sizeof(messenger_detail::ErasedMethod);
    using Invoker = void (*)(const Callback&, const Args&...);
    using SameHandler = bool (*)(const Callback&, const Callback&);

    template <typename Class, typename Owner, typename Method>
    void Bind(Owner* owner, Method method) {
        static_assert(std::is_base_of_v<std::remove_const_t<Class>, std::remove_const_t<Owner>>,
                      "Callback: the member function must belong to the owner's class or one of its bases");
        static_assert(messenger_detail::ParamsMatch(typename MethodParams<Method>::type{},
                                                    messenger_detail::TypeList<Args...>{}),
                      "Callback: the handler's parameters must be the payload types, by value or const&");
        Class* target = owner;  // the declaring class's address, so any spelling of the owner matches
        owner_ = target;
        handlerType_ = &typeid(Method);
        static_assert(sizeof(Method) <= sizeof(method_) && std::is_trivially_copyable_v<Method>);
        std::memcpy(method_, &method, sizeof(Method));
        invoke_ = &InvokeMember<Class, Method>;
        sameHandler_ = &SameMember<Method>;
    }

    template <typename Method>
    struct MethodParams;
    template <typename Class, typename... Params>
    struct MethodParams<void (Class::*)(Params...)> {
        using type = messenger_detail::TypeList<Params...>;
    };
    template <typename Class, typename... Params>
    struct MethodParams<void (Class::*)(Params...) const> {
        using type = messenger_detail::TypeList<Params...>;
    };

    template <typename Class, typename Method>
    static void InvokeMember(const Callback& self, const Args&... args) {
        Class* target = static_cast<Class*>(const_cast<void*>(self.owner_));
        (target->*self.template StoredMethod<Method>())(args...);
    }
    template <typename Method>
    static bool SameMember(const Callback& a, const Callback& b) {
        return a.template StoredMethod<Method>() == b.template StoredMethod<Method>();
    }
    template <typename Method>
    Method StoredMethod() const {
        Method method;
        std::memcpy(&method, method_, sizeof(Method));
        return method;
    }

    template <typename Handler>
    static void InvokeFunction(const Callback& self, const Args&... args) {
        (*static_cast<Handler*>(self.function_.get()))(args...);
    }
    static bool SameFunction(const Callback&, const Callback&) { return true; }

    const void* owner_ = nullptr;                  // not owned; the owner outlives its registration
    const std::type_info* handlerType_ = nullptr;  // the member-pointer or callable type
    Invoker invoke_ = nullptr;
    SameHandler sameHandler_ = nullptr;  // compares handlers once their types are known equal
    // Member listeners: the member function's bytes. Every member pointer fits in the space of
    // one to a class that is only declared.
    alignas(messenger_detail::ErasedMethod) unsigned char method_[kMethodSize] = {};
    std::shared_ptr<void> function_;  // callable listeners: shared by copies
};
