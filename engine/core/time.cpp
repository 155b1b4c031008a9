#include "engine/core/time.h"

#include <algorithm>

namespace engine {

void Time::setTimeScale(double scale) {
    scale = std::max(0.0, scale);
    scaledAtScaleChange_ = scaledTime_;
    realAtScaleChange_ = realTime_;
    timeScale_ = scale;
}

void Time::advanceTo(double realNow) {
    unscaledDeltaTime_ = std::max(0.0, realNow - realTime_);
    realTime_ = realNow;
    double scaled = scaledAtScaleChange_ + (realTime_ - realAtScaleChange_) * timeScale_;
    double step = std::min(scaled - scaledTime_, maximumDeltaTime_);
    if (step < scaled - scaledTime_) {
        // a clamped frame restarts the derivation so the lost time is not caught up later
        scaledAtScaleChange_ = scaledTime_ + step;
        realAtScaleChange_ = realTime_;
        scaled = scaledAtScaleChange_;
    }
    deltaTime_ = std::max(0.0, scaled - scaledTime_);
    scaledTime_ = scaled;
    ++frameCount_;
}

} // namespace engine
