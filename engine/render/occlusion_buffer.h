#pragma once

#include <array>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// A small depth picture of the big boxes near the eye (the buildings lining a street), drawn on
// the CPU so that parts of the town wholly behind them are never sent to GL. Conservative both
// ways: an occluder marks only the cells of the picture it covers entirely, at the depth of its
// farthest corner, and a region counts as hidden only when every cell it touches is nearer.
// Depth is the distance along the view (clip w); only perspective views are meant.
class OcclusionBuffer {
public:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 72;

    // Clears the picture for a view.
    void begin(const Mat4& viewProjection);
    // A box, as its eight corners in the world; skipped when any of them is behind the eye.
    void addBox(const std::array<Vec3, 8>& corners);
    // Whether the axis-aligned box lo..hi is behind the occluders drawn so far, everywhere.
    bool hidden(const Vec3& lo, const Vec3& hi) const;

private:
    static constexpr float kNear = 0.05f; // closer than this along the view counts as behind the eye

    Mat4 viewProjection_{1};
    std::vector<float> depth_ = std::vector<float>(kWidth * kHeight);
    bool empty_ = true;
};

} // namespace engine
