#pragma once
// Per-frame routines: plain objects with a step function that says how long to wait before the
// next step. (The browser toolchain lacks C++20's co_await, so a routine keeps its own state.)
//
//   StartRoutine([this, step = 0]() mutable {
//       if (step++ == 0) { Prepare(); return Wait::EndOfFrame(); }
//       Finish();
//       return Wait::Done();
//   });
//
// Waits resume, in the frame loop: NextFrame in the next frame, after OnFrame; Seconds and
// RealSeconds in the first frame after that much game or real time, after OnFrame; EndOfFrame
// after rendering of this frame.
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/core/ref.h"

namespace eng {

struct Wait {
    enum class Kind { NextFrame, EndOfFrame, Seconds, RealSeconds, Done };
    Kind kind = Kind::Done;
    double seconds = 0.0;

    static Wait NextFrame() { return {Kind::NextFrame, 0.0}; }
    static Wait EndOfFrame() { return {Kind::EndOfFrame, 0.0}; }
    static Wait Seconds(double s) { return {Kind::Seconds, s}; }          // game (scaled) time
    static Wait RealSeconds(double s) { return {Kind::RealSeconds, s}; }  // unscaled time
    static Wait Done() { return {Kind::Done, 0.0}; }
};

class Routine : public Trackable {
public:
    // Runs one step; returns what to wait for before the next one.
    virtual Wait Step() = 0;
};

// A routine from one function, called again after each wait until it returns Done.
class FunctionRoutine final : public Routine {
public:
    explicit FunctionRoutine(std::function<Wait()> step) : step_(std::move(step)) {}
    Wait Step() override { return step_(); }

private:
    std::function<Wait()> step_;
};

// A routine from a list of steps run in order; each returns the wait before the next. The
// routine ends after the last step, or early when a step returns Done.
class SequenceRoutine final : public Routine {
public:
    SequenceRoutine(std::initializer_list<std::function<Wait()>> steps) : steps_(steps) {}
    Wait Step() override {
        if (next_ >= steps_.size()) return Wait::Done();
        Wait wait = steps_[next_++]();
        return next_ >= steps_.size() ? Wait::Done() : wait;
    }

private:
    std::vector<std::function<Wait()>> steps_;
    std::size_t next_ = 0;
};

// Handle of a started routine: empty once the routine has ended or was stopped.
using RoutineHandle = Ref<Routine>;

}  // namespace eng
