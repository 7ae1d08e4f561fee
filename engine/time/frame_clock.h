#pragma once
// The frame clock: scaled game time, unscaled real time, their deltas, the time scale, the
// fixed step and the frame counter. The World advances it once a frame; headless frames are
// exactly 1/60 s of real time, so runs are deterministic.
#include <cstdint>

namespace eng {

class FrameClock {
public:
    // Seconds of game time (scaled) and real time (unscaled) since start-up, at this frame.
    double gameTime() const { return gameTime_; }
    double realTime() const { return realTime_; }
    // Game time of this frame; inside a fixed step, the fixed step.
    float gameDelta() const { return inFixedStep_ ? fixedStep_ : gameDelta_; }
    float realDelta() const { return realDelta_; }
    double fixedStepTime() const { return fixedStepTime_; }
    // Frames started so far; the first frame is 1 (0 while the first scene loads).
    std::int64_t frameNumber() const { return frameNumber_; }
    bool inFixedStep() const { return inFixedStep_; }

    // A paused game: game time, its delta, game-time tweens and fixed steps stand still while
    // real time goes on, so whatever runs on real time (the interface over a paused game) keeps
    // moving. Separate from the time scale, which slow motion owns and a pause must not disturb.
    bool gamePaused() const { return gamePaused_; }
    void SetGamePaused(bool paused) { gamePaused_ = paused; }

    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    // Game seconds per fixed step (0.02 at scale 1).
    float fixedStep() const { return fixedStep_; }
    void SetFixedStep(float step) { fixedStep_ = step > 1e-5f ? step : 1e-5f; }

    // At most this many fixed steps run in one frame; time beyond them is dropped, so a long
    // frame slows the simulation instead of spiralling.
    static constexpr int kMaxFixedStepsPerFrame = 5;

    // Driven by the frame loop, once a frame: BeginFrame, then TakeFixedStep until it returns
    // false. Each true return opens one fixed step (fixedStepTime advances, gameDelta reads the
    // fixed step) that lasts until the next call.
    void BeginFrame(float realDelta) {
        ++frameNumber_;
        realDelta_ = realDelta;
        gameDelta_ = gamePaused_ ? 0.0f : realDelta * timeScale_;
        realTime_ += realDelta;
        gameTime_ += gameDelta_;
        fixedAccumulator_ += gameDelta_;
        fixedStepsThisFrame_ = 0;
    }
    bool TakeFixedStep() {
        inFixedStep_ = false;
        // The slack absorbs float rounding: 0.02 s steps at 50 frames a second take one a frame.
        if (fixedAccumulator_ + 1e-9 < fixedStep_) return false;
        if (fixedStepsThisFrame_ == kMaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0.0;
            return false;
        }
        fixedAccumulator_ -= fixedStep_;
        fixedStepTime_ += fixedStep_;
        ++fixedStepsThisFrame_;
        inFixedStep_ = true;
        return true;
    }

private:
    double gameTime_ = 0.0;
    double realTime_ = 0.0;
    double fixedStepTime_ = 0.0;
    double fixedAccumulator_ = 0.0;
    float gameDelta_ = 0.0f;
    float realDelta_ = 0.0f;
    float timeScale_ = 1.0f;
    float fixedStep_ = 0.02f;
    std::int64_t frameNumber_ = 0;
    int fixedStepsThisFrame_ = 0;
    bool inFixedStep_ = false;
    bool gamePaused_ = false;
};

}  // namespace eng
