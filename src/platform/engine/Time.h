#pragma once

#include <cstdint>

namespace cd {

// Frame time as the components see it. The world advances it; components read it and
// may change the time scale and the target frame rate.
class Time {
public:
    // Seconds of scaled time since the last frame; the fixed step length inside fixed steps.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    std::uint64_t frameCount() const { return frameCount_; }

    // 1 runs at normal speed; 0 stops scaled time, fixed steps and scaled waits.
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

    // Frames per second the windowed loop aims for; 0 means as fast as the display allows.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps < 0 ? 0 : fps; }

    // A frame longer than this counts as this long in scaled time, which also caps the
    // fixed steps of one frame.
    static constexpr float maximumDeltaTime = 0.3333333f;

private:
    friend class World;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float fixedDeltaTime_ = 0.02f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    std::uint64_t frameCount_ = 0;
    float timeScale_ = 1.0f;
    int targetFrameRate_ = 60;
    bool inFixedStep_ = false;
    double fixedAccumulator_ = 0.0;
};

} // namespace cd
