#pragma once
// Clocks and the world's time. Game time is scaled and stands still at a
// time scale of 0; real time always runs. The real clock is pluggable: the
// wall clock on the desktop, a simulated clock in headless runs and tests,
// so every run is deterministic.

#include <chrono>
#include <cmath>
#include <cstdint>

/// Durations arrive as floats (0.1f is 0.100000001...); rounding them to the
/// microsecond lets a wait of 0.1 s end on the frame a person would expect.
inline double SecondsFromFloat(float seconds) { return std::round(static_cast<double>(seconds) * 1e6) / 1e6; }

/// Source of real time, in seconds since the clock started.
class RealClock {
public:
    virtual ~RealClock() = default;
    /// Called once at the start of every frame, before Now() is read for it.
    virtual void BeginFrame() {}
    /// Seconds since the clock started.
    virtual double Now() const = 0;
};

class WallClock final : public RealClock {
public:
    WallClock() : start_(std::chrono::steady_clock::now()) {}
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

/// Advances exactly one frame step per frame (1/60 s unless set otherwise).
class SimulatedClock final : public RealClock {
public:
    explicit SimulatedClock(double frameStep = 1.0 / 60.0) : step_(frameStep) {}
    void BeginFrame() override { ++frames_; }
    double Now() const override { return static_cast<double>(frames_) * step_ + extra_; }

    /// Seconds per frame from now on; time already passed is kept.
    void SetFrameStep(double seconds) {
        extra_ = Now();
        frames_ = 0;
        step_ = seconds;
    }
    double FrameStep() const { return step_; }
    /// Jumps the clock forward (a hitch, or time spent in the background).
    void Advance(double seconds) { extra_ += seconds; }

private:
    double step_;
    int64_t frames_ = 0;  // counted, not summed, so 60 steps of 1/60 s make exactly 1 s
    double extra_ = 0;
};

/// The world's clocks, read by components; only the world loop writes them.
class Time {
public:
    /// Game seconds since the world started (fixed time inside a fixed step).
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    /// Game seconds of the current frame (the fixed step inside a fixed step).
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    /// Real seconds of the current frame, capped like deltaTime but not scaled.
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Sum of unscaledDeltaTime since the world started.
    double unscaledTime() const { return unscaledTime_; }
    /// Game seconds simulated by fixed steps so far.
    double fixedTime() const { return fixedTime_; }
    /// Seconds per fixed (physics) step.
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float seconds);
    /// Longest frame the game clock advances by (s); longer real frames are cut to it.
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(float seconds);
    /// Game seconds per real second; 0 freezes game time, real time runs on.
    float timeScale() const { return timeScale_; }
    /// Negative or non-finite scales are refused (logged) and leave the scale as it was.
    void SetTimeScale(float scale);
    /// Real seconds since the world started, read from the real clock now.
    double realtimeSinceStartup() const;
    /// Frames begun since the world started (1 during the first frame).
    int64_t frameCount() const { return frameCount_; }
    /// True while the world runs a fixed step.
    bool inFixedStep() const { return inFixedStep_; }

private:
    friend class World;
    const RealClock* clock_ = nullptr;
    double clockStart_ = 0;
    double lastReal_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    double fixedTime_ = 0;
    double fixedAccumulator_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    float timeScale_ = 1;
    int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};
