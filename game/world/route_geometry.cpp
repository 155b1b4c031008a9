/*
 * Projects points onto a route on the ground plane: a clamped fraction gives the foot on each
 * segment, and the route search keeps the nearest foot.
 */
#include "game/world/route_geometry.h"

#include <algorithm>
#include <limits>

namespace game {
namespace {

using engine::Vec3;

// Of the segment a-b, the fraction 0..1 of the way from a to b that comes nearest to p.
float nearestFraction(const Vec3& a, const Vec3& b, const Vec3& p) {
    return std::clamp(fractionAlong(a, b, p), 0.0f, 1.0f);
}

Vec3 pointAt(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

} // namespace

Vec3 flat(const Vec3& v) { return {v.x, 0, v.z}; }

float fractionAlong(const Vec3& a, const Vec3& b, const Vec3& p) {
    Vec3 ab = flat(b - a);
    float len2 = glm::dot(ab, ab);
    // For a (0,0,0), b (10,0,0) and p (4,9,3) this is 40 / 100 = 0.4. The check avoids dividing by
    // zero.
    return len2 > 0 ? glm::dot(flat(p - a), ab) / len2 : 1.0f;
}

Vec3 nearestOnSegment(const Vec3& a, const Vec3& b, const Vec3& p) { return pointAt(a, b, nearestFraction(a, b, p)); }

RoutePosition nearestOnRoute(const std::vector<Vec3>& points, const Vec3& p) {
    RoutePosition nearest;
    float best = std::numeric_limits<float>::max();
    float start = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec3& a = points[i];
        const Vec3& b = points[i + 1];
        float t = nearestFraction(a, b, p);
        float d = glm::length(flat(p - pointAt(a, b, t)));
        float len = glm::length(flat(b - a));
        if (d < best) {
            best = d;
            nearest = {i, start + t * len};
        }
        // Added after the test, so start covers only earlier segments: halfway along a 5 m segment
        // after a 10 m one gives 12.5.
        start += len;
    }
    return nearest;
}

} // namespace game
