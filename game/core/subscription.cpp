#include "game/core/subscription.h"

#include "engine/core/log.h"

Subscription::Subscription(eng::Component& owner) : owner_(&owner) { owner.WatchDisabling(*this); }

Subscription::~Subscription() {
    if (owner_ != nullptr) owner_->UnwatchDisabling(*this);
    try {
        Reset();
    } catch (const std::exception& e) {
        eng::Log::Error(e.what());
    }
}

void Subscription::Reset() {
    // Taken out first, so a removal that leads to Listen or Reset on this object is safe.
    std::vector<std::function<void()>> removals = std::move(removals_);
    removals_.clear();
    std::exception_ptr firstError;
    for (const auto& remove : removals) {
        try {
            remove();
        } catch (...) {
            if (!firstError) firstError = std::current_exception();
        }
    }
    if (firstError) std::rethrow_exception(firstError);
}
