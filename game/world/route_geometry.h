#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/math.h"

namespace game {

// The geometry of a route, worked on the ground plane: heights are left out, so a bus on a ramp
// or a goal on a kerb measures as it would on the flat.

// The vector with its height dropped.
engine::Vec3 flat(const engine::Vec3& v);

// Where along the segment a-b the point p lies: 0 at a, 1 at b, below 0 before a and above 1 past
// b. A segment of no length counts as passed (1) as soon as it is reached.
float fractionAlong(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& p);

// The point of the segment a-b nearest to p on the ground plane, at the segment's height there.
engine::Vec3 nearestOnSegment(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& p);

// Where a point stands against a route: the segment nearest to it (the earlier of two as near),
// and how far along the route, in metres from its first point, the point's foot on it lies.
struct RoutePosition {
    size_t segment = 0;
    float along = 0;
};

// A route of fewer than two points has no segment: the point is at its start.
RoutePosition nearestOnRoute(const std::vector<engine::Vec3>& points, const engine::Vec3& p);

} // namespace game
