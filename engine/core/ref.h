#pragma once
// Weak references to engine-owned things (objects, components, transforms, assets, routines).
//
// The scene owns its objects and each object owns its components; everything else holds a
// Ref<T>, which reads empty as soon as its target is destroyed. Dereferencing an empty Ref
// throws EmptyRefError; the frame loop catches it, logs its message and goes on with the
// next callback, so code that leaves "absent or destroyed" unguarded logs an error instead
// of crashing. Test for presence with `if (ref)`.
//
// A Ref costs one shared control block per target (the Lifeline); copying a Ref copies a
// shared_ptr. Never keep the raw pointer from get() past the call that produced it.
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/type_name.h"

namespace eng {

class Trackable;

// Shared between a target and every Ref to it; the target clears it when it dies.
struct Lifeline {
    Trackable* target;
};

// Base of everything a Ref can point at.
class Trackable {
public:
    Trackable() : lifeline_(std::make_shared<Lifeline>(Lifeline{this})) {}
    virtual ~Trackable() { lifeline_->target = nullptr; }
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;

    const std::shared_ptr<Lifeline>& lifeline() const { return lifeline_; }

private:
    std::shared_ptr<Lifeline> lifeline_;
};

class EmptyRefError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}           // NOLINT(google-explicit-constructor): `Ref<X> r = nullptr;` reads well
    Ref(T* target) : ptr_(target) {  // NOLINT(google-explicit-constructor)
        if (target != nullptr) lifeline_ = target->lifeline();
    }
    Ref(T& target) : Ref(&target) {}  // NOLINT(google-explicit-constructor)

    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other)  // NOLINT(google-explicit-constructor): derived to base
        : lifeline_(other.lifeline_), ptr_(other.ptr_) {}

    // The target, or nullptr when there is none or it was destroyed.
    T* get() const { return (lifeline_ && lifeline_->target != nullptr) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

    T* operator->() const { return &Deref(); }
    T& operator*() const { return Deref(); }

    // True when the Ref was set to a target that has since been destroyed.
    bool WasDestroyed() const { return lifeline_ && lifeline_->target == nullptr; }
    void Reset() {
        lifeline_.reset();
        ptr_ = nullptr;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator!=(const Ref& a, const Ref& b) { return !(a == b); }

private:
    template <typename U>
    friend class Ref;
    template <typename To, typename From>
    friend Ref<To> RefCast(const Ref<From>& from);

    T& Deref() const {
        T* target = get();
        if (target == nullptr) {
            throw EmptyRefError(WasDestroyed()
                                    ? "Ref<" + TypeName<T>() + "> used after its target was destroyed."
                                    : "Ref<" + TypeName<T>() + "> used but never assigned.");
        }
        return *target;
    }

    std::shared_ptr<Lifeline> lifeline_;
    T* ptr_ = nullptr;
};

// Base to derived: empty when the target is not a To.
template <typename To, typename From>
Ref<To> RefCast(const Ref<From>& from) {
    return Ref<To>(dynamic_cast<To*>(from.get()));
}

}  // namespace eng
