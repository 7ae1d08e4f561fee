#pragma once
// Runs the per-frame routines of every component and the timed invocations of named methods.
// Owned by the World, which calls the Resume* functions at their places in the frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/routine.h"

namespace eng {

class Component;
class FrameClock;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const FrameClock& clock) : clock_(clock) {}

    // Runs the first step at once; returns an empty handle when the routine ended in it.
    RoutineHandle Start(Component& owner, std::unique_ptr<Routine> routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component& owner);

    // After OnFrame: NextFrame routines queued in an earlier frame, and due Seconds and
    // RealSeconds waits.
    void ResumeAfterFrame();
    // After rendering: EndOfFrame routines queued before this pass.
    void ResumeAtEndOfFrame();

    // Due at `due` seconds of game time, or of real time with `realTime`.
    void ScheduleCall(Component& owner, std::string method, std::function<void()> call, double due,
                      bool realTime = false);
    void CancelScheduledCall(const Component& owner, const std::string& method);
    bool IsCallScheduled(const Component& owner, const std::string& method) const;
    void RunDueCalls();

    std::size_t runningCount() const;

private:
    struct Entry {
        Ref<Component> owner;
        std::unique_ptr<Routine> routine;
        Wait wait;
        double resumeAt = 0.0;
        std::int64_t queuedFrame = 0;
        std::uint64_t stamp = 0;
        bool running = false;        // inside its Step()
        bool stopRequested = false;  // stopped while running; deleted when the step returns
    };
    struct Invocation {
        Ref<Component> owner;
        std::string method;
        std::function<void()> call;
        double due = 0.0;
        std::int64_t queuedFrame = 0;
        bool realTime = false;
    };

    // Runs one step of entry `index`; returns false when the routine ended.
    bool StepEntry(Entry& entry);
    void Queue(Entry& entry, const Wait& wait);
    void StopEntry(Entry& entry);
    template <typename Due>
    void ResumeWhere(Due&& due);
    void Compact();

    const FrameClock& clock_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<Invocation> invokes_;
    std::uint64_t stamp_ = 0;
};

}  // namespace eng
