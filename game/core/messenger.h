#pragma once
// The event bus: a process-wide, string-keyed publish/subscribe service through which components
// talk without holding references to each other.
//
//   using StateEvent = Messenger<GameState, GameState>;
//   StateEvent::AddListener("PreGameStateChange", {this, &LevelManager::OnGameStateChange});
//   StateEvent::Broadcast("PreGameStateChange", next, previous);
//   StateEvent::RemoveListener("PreGameStateChange", {this, &LevelManager::OnGameStateChange});
//
// A listener is an owner and a handler; two listeners are equal when both are, so a component
// unsubscribes with a freshly made listener. The same listener added twice is called twice.
// All listeners of one name share one payload signature; misuse throws ListenerException or
// BroadcastException and leaves the table as it was.
//
// A broadcast calls, in registration order and on the caller's thread, a copy of the name's list
// taken when it starts. Listeners may broadcast, add and remove meanwhile; what they change
// applies from the next broadcast, and a listener removed meanwhile is still called in the
// running one. So an owner must outlive every broadcast it is listed in: World::Destroy (end of
// frame) keeps that promise, DestroyAtOnce from inside a listener does not. An exception
// thrown by a listener ends the broadcast at once and reaches the sender.
//
// Single-threaded: main thread only, no locks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/type_name.h"
#include "game/core/trace_value.h"

enum class MessengerMode : std::int32_t {
    DONT_REQUIRE_LISTENER = 0,  // a broadcast to a name without listeners does nothing
    REQUIRE_LISTENER = 1,       // a broadcast to a name without listeners is an error
};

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

// The bus's state and the steps the Messenger front ends are made of.
class MessengerInternal {
public:
    class ListenerException : public std::runtime_error {
    public:
        explicit ListenerException(const std::string& message) : std::runtime_error(message) {}
    };
    class BroadcastException : public std::runtime_error {
    public:
        explicit BroadcastException(const std::string& message) : std::runtime_error(message) {}
    };

    struct ListenerList;

    // The listener type of a list, e.g. Callback<float>.
    struct ListenerSignature {
        const std::type_info* type;
        std::string (*name)();                        // readable, for messages
        std::unique_ptr<ListenerList> (*makeList)();  // a new, empty list of this signature
    };

    // The listeners of one name, in registration order. The concrete type is TypedListenerList<L>
    // for the name's listener type L.
    struct ListenerList {
        explicit ListenerList(const ListenerSignature& listSignature) : signature(&listSignature) {}
        virtual ~ListenerList() = default;
        virtual bool empty() const = 0;

        const ListenerSignature* signature;
    };
    template <typename L>
    struct TypedListenerList final : ListenerList {
        TypedListenerList() : ListenerList(SignatureOf<L>()) {}
        bool empty() const override { return listeners.empty(); }

        std::vector<L> listeners;
    };

    // A broadcast's own copy of a listener list. Lists are short, so a few listeners live inline
    // and a broadcast allocates nothing.
    template <typename L>
    class InvocationList {
    public:
        InvocationList() = default;
        explicit InvocationList(const std::vector<L>& source) : size_(source.size()) {
            static_assert(std::is_nothrow_copy_constructible_v<L>);
            void* storage = inline_;
            if (size_ > kInlineCapacity) storage = std::allocator<L>().allocate(size_);
            std::byte* slot = static_cast<std::byte*>(storage);
            for (const L& listener : source) {
                ::new (static_cast<void*>(slot)) L(listener);
                slot += sizeof(L);
            }
            data_ = std::launder(static_cast<L*>(storage));
        }
        ~InvocationList() {
            std::destroy_n(data_, size_);
            if (size_ > kInlineCapacity) std::allocator<L>().deallocate(data_, size_);
        }
        InvocationList(const InvocationList&) = delete;
        InvocationList& operator=(const InvocationList&) = delete;

        std::size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        const L& operator[](std::size_t i) const { return data_[i]; }
        const L* begin() const { return data_; }
        const L* end() const { return data_ + size_; }

    private:
        static constexpr std::size_t kInlineCapacity = 8;

        std::size_t size_ = 0;
        L* data_ = nullptr;  // inline_ or a heap block of size_
        alignas(L) std::byte inline_[kInlineCapacity * sizeof(L)];
    };

    // Orders names by length first: a broadcast's lookup then compares mostly lengths, and the
    // characters only of names as long as its own.
    struct EventNameOrder {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const {
            return a.size() != b.size() ? a.size() < b.size() : a < b;
        }
    };
    using EventTable = std::map<std::string, std::unique_ptr<ListenerList>, EventNameOrder>;
    using BroadcastObserver = std::function<void(const std::string& eventType, const nlohmann::json& args)>;

    // Event name -> its listeners. An entry lives from the first registration under a name until
    // its last listener is removed; nothing clears the table.
    static EventTable eventTable;
    // The mode of every broadcast that names none, read at each broadcast.
    static inline MessengerMode DEFAULT_MODE = MessengerMode::DONT_REQUIRE_LISTENER;

    template <typename L>
    static const ListenerSignature& SignatureOf() {
        static constexpr ListenerSignature signature{&typeid(L), &L::TypeName, &MakeList<L>};
        return signature;
    }

    template <typename L>
    static void AddListener(std::string_view eventType, L callback) {
        auto& list = static_cast<TypedListenerList<L>&>(OnListenerAdding(eventType, SignatureOf<L>()));
        try {
            list.listeners.push_back(std::move(callback));
        } catch (...) {
            OnListenerRemoved(eventType);  // drop the entry if this step created it
            throw;
        }
    }

    // Removes the last registration equal to `handler`; none equal is not an error.
    template <typename L>
    static void RemoveListener(std::string_view eventType, const L& handler) {
        auto& list = static_cast<TypedListenerList<L>&>(OnListenerRemoving(eventType, SignatureOf<L>()));
        auto& listeners = list.listeners;
        const auto last = std::find(listeners.rbegin(), listeners.rend(), handler);
        if (last != listeners.rend()) listeners.erase(std::next(last).base());
        OnListenerRemoved(eventType);
    }

    // A copy of the name's listeners as `L`, empty when the name has no entry. Throws the
    // broadcast-signature BroadcastException when they are not `L`.
    template <typename L>
    static InvocationList<L> GetInvocationList(std::string_view eventType) {
        const auto entry = eventTable.find(eventType);
        return Snapshot<L>(eventType, entry == eventTable.end() ? nullptr : entry->second.get());
    }

    // Finds or creates the entry and checks the signature; returns the list to append to.
    static ListenerList& OnListenerAdding(std::string_view eventType,
                                          const ListenerSignature& listenerBeingAdded);
    // Checks that the entry exists, is not empty and has the signature; returns its list.
    static ListenerList& OnListenerRemoving(std::string_view eventType,
                                            const ListenerSignature& listenerBeingRemoved);
    // Erases the entry when its list is empty.
    static void OnListenerRemoved(std::string_view eventType);
    // Checks the mode; returns the name's list, or null when it has no entry.
    static const ListenerList* OnBroadcasting(std::string_view eventType, MessengerMode mode);
    static BroadcastException CreateBroadcastSignatureException(std::string_view eventType);

    // Called once by every broadcast that passed its checks, before its listeners, with the
    // payload as a JSON array (TraceValue of each value). An empty function removes it.
    static void SetBroadcastObserver(BroadcastObserver observer);

private:
    template <typename... Args>
    friend class Messenger;

    template <typename L>
    static std::unique_ptr<ListenerList> MakeList() {
        return std::make_unique<TypedListenerList<L>>();
    }

    template <typename L>
    static InvocationList<L> Snapshot(std::string_view eventType, const ListenerList* list) {
        if (list == nullptr || list->empty()) return InvocationList<L>();
        if (*list->signature->type != typeid(L)) throw CreateBroadcastSignatureException(eventType);
        return InvocationList<L>(static_cast<const TypedListenerList<L>&>(*list).listeners);
    }

    static bool HasBroadcastObserver() { return static_cast<bool>(broadcastObserver); }
    static void ReportBroadcast(std::string_view eventType, const nlohmann::json& args);

    static BroadcastObserver broadcastObserver;
};

// The front end for events with the payload `Args...`; Messenger<> carries none.
template <typename... Args>
class Messenger {
    static_assert((std::is_same_v<Args, std::remove_cvref_t<Args>> && ...),
                  "Messenger: payload types are plain value types (no const, no references)");

public:
    using Listener = Callback<Args...>;

    static void AddListener(std::string_view eventType, Listener handler) {
        MessengerInternal::AddListener(eventType, std::move(handler));
    }
    static void RemoveListener(std::string_view eventType, const Listener& handler) {
        MessengerInternal::RemoveListener(eventType, handler);
    }

    static void Broadcast(std::string_view eventType, const Args&... args) {
        Broadcast(eventType, args..., MessengerInternal::DEFAULT_MODE);
    }
    static void Broadcast(std::string_view eventType, const Args&... args, MessengerMode mode) {
        const MessengerInternal::ListenerList* list = MessengerInternal::OnBroadcasting(eventType, mode);
        const auto listeners = MessengerInternal::Snapshot<Listener>(eventType, list);
        if (MessengerInternal::HasBroadcastObserver()) {
            nlohmann::json trace = nlohmann::json::array();
            (trace.push_back(TraceValue(args)), ...);
            MessengerInternal::ReportBroadcast(eventType, trace);
        }
        for (const Listener& listener : listeners) listener(args...);
    }
};
