#pragma once

#include "engine/core/math.h"

namespace engine {

// The cone a spot light lights, for telling what lies wholly outside it: such surfaces are left
// to cheaper shading.
struct LightCone {
    Vec3 apex{0};
    Vec3 axis{0, 0, 1}; // unit
    float cosHalf = 0, sinHalf = 1; // of the angle from the axis to the outer edge, at most a right angle
    float slack = 0;                // metres the light may be from the apex: a pair shaded as one

    // Whether any point of `sphere` (centre, radius) may lie inside the cone. Its range is left to
    // the caller.
    bool mayReach(const Vec4& sphere) const;
};

} // namespace engine
