#include "engine/scene/routine_scheduler.h"

#include <algorithm>

#include "engine/core/guard.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/time/frame_clock.h"

namespace eng {
namespace {

// Times are sums of float deltas; compare with a little slack so that a wait of exactly
// ten frames' worth of time ends in the tenth frame.
constexpr double kTimeSlack = 1e-6;

bool OwnerRuns(const Ref<Component>& owner) {
    const Component* c = owner.get();
    return c != nullptr && !c->object().isDestroying() && c->object().isActiveInTree();
}

}  // namespace

RoutineHandle RoutineScheduler::Start(Component& owner, std::unique_ptr<Routine> routine) {
    if (!routine) return {};
    auto entry = std::make_unique<Entry>();
    entry->owner = Ref<Component>(owner);
    entry->routine = std::move(routine);
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    if (!StepEntry(e)) return {};
    return RoutineHandle(e.routine.get());
}

bool RoutineScheduler::StepEntry(Entry& entry) {
    Wait wait = Wait::Done();
    // A routine whose step throws ends there; the error is logged like any other callback's.
    entry.running = true;
    const bool ok = GuardedCall([&] { wait = entry.routine->Step(); });
    entry.running = false;
    if (!ok || wait.kind == Wait::Kind::Done || entry.stopRequested) {
        entry.routine.reset();
        return false;
    }
    Queue(entry, wait);
    return true;
}

void RoutineScheduler::Queue(Entry& entry, const Wait& wait) {
    entry.wait = wait;
    entry.queuedFrame = clock_.frameNumber();
    entry.stamp = ++stamp_;
    if (wait.kind == Wait::Kind::Seconds) entry.resumeAt = clock_.gameTime() + wait.seconds;
    if (wait.kind == Wait::Kind::RealSeconds) entry.resumeAt = clock_.realTime() + wait.seconds;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    const Routine* target = handle.get();
    if (target == nullptr) return;
    for (auto& entry : entries_) {
        if (entry->routine.get() == target) StopEntry(*entry);
    }
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (auto& entry : entries_) {
        if (entry->owner.get() == &owner) StopEntry(*entry);
    }
}

void RoutineScheduler::StopEntry(Entry& entry) {
    // A routine that stops itself from inside its own step is deleted after the step returns.
    if (entry.running) {
        entry.stopRequested = true;
    } else {
        entry.routine.reset();
    }
}

template <typename Due>
void RoutineScheduler::ResumeWhere(Due&& due) {
    const std::uint64_t passStamp = stamp_;
    // Index loop over the entries present now: a step may start new routines (appended, and
    // not resumed in this pass) but never removes entries; Compact does that afterwards.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        if (!entry.routine) continue;
        if (!OwnerRuns(entry.owner)) {
            StopEntry(entry);
            continue;
        }
        if (entry.stamp > passStamp || !due(entry)) continue;
        StepEntry(entry);
    }
    Compact();
}

void RoutineScheduler::ResumeAfterFrame() {
    const std::int64_t frame = clock_.frameNumber();
    ResumeWhere([&](const Entry& e) {
        switch (e.wait.kind) {
            case Wait::Kind::NextFrame:
                return e.queuedFrame < frame;
            case Wait::Kind::Seconds:
                return e.queuedFrame < frame && clock_.gameTime() + kTimeSlack >= e.resumeAt;
            case Wait::Kind::RealSeconds:
                return e.queuedFrame < frame && clock_.realTime() + kTimeSlack >= e.resumeAt;
            default:
                return false;
        }
    });
}

void RoutineScheduler::ResumeAtEndOfFrame() {
    ResumeWhere([](const Entry& e) { return e.wait.kind == Wait::Kind::EndOfFrame; });
}

void RoutineScheduler::Compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const std::unique_ptr<Entry>& e) { return !e->routine; }),
                   entries_.end());
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [](const std::unique_ptr<Entry>& e) { return !!e->routine; }));
}

void RoutineScheduler::ScheduleCall(Component& owner, std::string method, std::function<void()> call,
                                    double due, bool realTime) {
    invokes_.push_back(
        {Ref<Component>(owner), std::move(method), std::move(call), due, clock_.frameNumber(), realTime});
}

void RoutineScheduler::CancelScheduledCall(const Component& owner, const std::string& method) {
    for (auto& inv : invokes_) {
        if (inv.owner.get() == &owner && (method.empty() || inv.method == method)) inv.call = nullptr;
    }
}

bool RoutineScheduler::IsCallScheduled(const Component& owner, const std::string& method) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const Invocation& inv) {
        return inv.call && inv.owner.get() == &owner && (method.empty() || inv.method == method);
    });
}

void RoutineScheduler::RunDueCalls() {
    const std::int64_t frame = clock_.frameNumber();
    // Take the due ones out first: a call may invoke again or cancel others.
    std::vector<Invocation> due;
    for (auto& inv : invokes_) {
        if (!inv.call) continue;
        // Invocations of a destroyed or inactive component are dropped, as its routines are.
        if (!OwnerRuns(inv.owner)) {
            inv.call = nullptr;
            continue;
        }
        const double now = inv.realTime ? clock_.realTime() : clock_.gameTime();
        if (inv.queuedFrame < frame && now + kTimeSlack >= inv.due) {
            due.push_back(std::move(inv));
            inv.call = nullptr;
        }
    }
    invokes_.erase(
        std::remove_if(invokes_.begin(), invokes_.end(), [](const Invocation& i) { return !i.call; }),
        invokes_.end());
    std::stable_sort(due.begin(), due.end(),
                     [](const Invocation& a, const Invocation& b) { return a.due < b.due; });
    for (auto& inv : due) {
        if (inv.owner) GuardedCall(inv.call);
    }
}

}  // namespace eng
