#pragma once
// The frame clock: scaled game time, unscaled real time, their deltas, the time scale, the
// fixed step and the frame counter. The World advances it once a frame; headless frames are
// exactly 1/60 s of real time, so runs are deterministic.
#include <cstdint>

namespace eng {

class Time {
public:
    // Seconds of game time (scaled) and real time (unscaled) since start-up, at this frame.
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    double realtimeSinceStartup() const { return unscaledTime_; }
    // Game time of this frame; inside a fixed step, the fixed step.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double fixedTime() const { return fixedTime_; }
    // Frames started so far; the first frame is 1 (0 while the first scene loads).
    std::int64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    // Game seconds per fixed step (0.02 at scale 1).
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float step) { fixedDeltaTime_ = step > 1e-5f ? step : 1e-5f; }

    // At most this many fixed steps run in one frame; time beyond them is dropped, so a long
    // frame slows the simulation instead of spiralling.
    static constexpr int kMaxFixedStepsPerFrame = 5;

private:
    friend class World;
    void BeginFrame(float realDelta) {
        ++frameCount_;
        unscaledDeltaTime_ = realDelta;
        deltaTime_ = realDelta * timeScale_;
        unscaledTime_ += realDelta;
        time_ += deltaTime_;
    }

    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    double fixedAccumulator_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = 0.02f;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace eng
