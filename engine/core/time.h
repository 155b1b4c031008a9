#pragma once

#include <cstdint>

namespace engine {

// Frame timing. Real time in the headless runner is counted in whole frames, so it never drifts;
// every "has this moment come" test goes through `reached`, with one small tolerance.
class Time {
public:
    static constexpr double kTolerance = 1e-6;
    static bool reached(double now, double deadline) { return now + kTolerance >= deadline; }

    double timeScale() const { return timeScale_; }
    void setTimeScale(double scale);

    // Scaled frame time (0 while paused) and the real time the frame took.
    double deltaTime() const { return deltaTime_; }
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Scaled time since start, and real time since start.
    double time() const { return scaledTime_; }
    double realtimeSinceStartup() const { return realTime_; }
    int64_t frameCount() const { return frameCount_; }

    double fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(double dt) { fixedDeltaTime_ = dt; }
    // Longest scaled frame time one frame may report, so a stall does not launch the physics.
    double maximumDeltaTime() const { return maximumDeltaTime_; }

    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Advances by one frame whose real length is `realNow - realtimeSinceStartup()`.
    void advanceTo(double realNow);

private:
    double timeScale_ = 1;
    double deltaTime_ = 0;
    double unscaledDeltaTime_ = 0;
    double scaledTime_ = 0;
    double realTime_ = 0;
    // Scaled time is derived from real time since the last change of scale, not summed per frame.
    double scaledAtScaleChange_ = 0;
    double realAtScaleChange_ = 0;
    int64_t frameCount_ = 0;
    double fixedDeltaTime_ = 1.0 / 50.0;
    double maximumDeltaTime_ = 1.0 / 3.0;
    int targetFrameRate_ = 60;
};

} // namespace engine
