#include "engine/render/render_scale.h"

#include <algorithm>
#include <cmath>

namespace engine {

RenderScale RenderScale::fixed(float scale) {
    RenderScale s;
    s.value_ = std::isfinite(scale) ? std::clamp(scale, kFloor, 1.0f) : 1.0f;
    return s;
}

RenderScale RenderScale::automatic(double budget) {
    RenderScale s;
    s.automatic_ = true;
    s.budget_ = budget;
    return s;
}

bool RenderScale::frameTook(double seconds) {
    if (!automatic_ || settled_) return false;
    frames_[count_++] = seconds;
    if (count_ < kWindow) return false;
    count_ = 0;
    // the median, so a few long frames (a scene load, the window moved) do not count
    auto middle = frames_.begin() + kWindow / 2;
    std::nth_element(frames_.begin(), middle, frames_.end());
    double median = *middle;
    if (before_ > 0 && median > before_ * (1 - kWorthwhile)) {
        value_ = previous_;
        settled_ = true;
        return true;
    }
    before_ = 0;
    if (median <= budget_ || value_ <= kFloor) return false;
    before_ = median;
    previous_ = value_;
    // whole steps from full resolution, so the scales in use are always the same few
    int steps = static_cast<int>(std::lround((1.0f - value_) / kStep)) + 1;
    float next = 1.0f - kStep * static_cast<float>(steps);
    value_ = next < kFloor + kStep / 2 ? kFloor : next;
    return true;
}

std::string RenderScale::percent() const { return std::to_string(std::lround(value_ * 100)) + "%"; }

} // namespace engine
