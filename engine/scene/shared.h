#pragma once
// Shared ownership of a plain record (one object that several components hold, such as a
// task's identity), with the same rule as Ref: using an empty one throws
// EmptyRefError, which the frame loop logs, instead of crashing the game.
#include <memory>
#include <utility>

#include "engine/core/ref.h"

namespace eng {

template <typename T>
class Shared {
public:
    Shared() = default;
    Shared(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    explicit Shared(std::shared_ptr<T> owned) : owned_(std::move(owned)) {}

    T* get() const { return owned_.get(); }
    explicit operator bool() const { return owned_ != nullptr; }
    T* operator->() const { return &Deref(); }
    T& operator*() const { return Deref(); }
    void reset() { owned_.reset(); }

    friend bool operator==(const Shared& a, const Shared& b) { return a.owned_ == b.owned_; }
    friend bool operator!=(const Shared& a, const Shared& b) { return !(a == b); }

private:
    T& Deref() const {
        if (!owned_) throw EmptyRefError("Empty reference to " + TypeName<T>() + ": there is none.");
        return *owned_;
    }

    std::shared_ptr<T> owned_;
};

template <typename T, typename... Args>
Shared<T> MakeShared(Args&&... args) {
    return Shared<T>(std::make_shared<T>(std::forward<Args>(args)...));
}

}  // namespace eng
