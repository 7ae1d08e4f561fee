/*
 * Holds the process-wide back end and the single observer that the Haptics functions work through,
 * and passes a request to the observer only while the back end's master switch is on.
 */
#include "engine/platform/haptics.h"

#include "engine/platform/desktop_haptics.h"

namespace eng {
namespace {

std::unique_ptr<HapticsBackend>& Installed() {
    static std::unique_ptr<HapticsBackend> backend = std::make_unique<DesktopHaptics>();
    return backend;
}

Haptics::Observer& TheObserver() {
    static Haptics::Observer observer;
    return observer;
}

}  // namespace

HapticsBackend& Haptics::backend() { return *Installed(); }

void Haptics::SetObserver(Observer observer) { TheObserver() = std::move(observer); }

void Haptics::NotifyPreset(HapticPreset preset) {
    if (TheObserver()) Notify({EnumName(preset)});
}

void Haptics::Notify(const HapticRequestSeen& request) {
    if (TheObserver() && backend().HapticsActive()) TheObserver()(request);
}

void Haptics::Install(std::unique_ptr<HapticsBackend> next) {
    if (next) Installed() = std::move(next);
}

std::unique_ptr<HapticsBackend> Haptics::Swap(std::unique_ptr<HapticsBackend> next) {
    std::unique_ptr<HapticsBackend> previous = std::move(Installed());
    // A null `next` is replaced here, so backend() can go on dereferencing the slot, which line by
    // line is empty just between the move out and this assignment.
    Installed() = next ? std::move(next) : std::make_unique<DesktopHaptics>();
    return previous;
}

}  // namespace eng
