#include <gtest/gtest.h>

#include <vector>

#include "game/world/route_geometry.h"

namespace game::testing {
namespace {

using engine::Vec3;

// A segment east along the x axis that climbs 4 m on its way: heights are left out of every
// measure, while the nearest point keeps the segment's own height.
TEST(RouteGeometry, APointIsMeasuredAgainstASegmentOnTheGround) {
    const Vec3 a{0, 0, 0}, b{10, 4, 0};
    struct Case {
        const char* where;
        Vec3 p;
        float fraction; // unclamped
        Vec3 nearest;
    } cases[] = {
        {"before the start", {-3, 0, 4}, -0.3f, a},
        {"on it, under its height", {4, 0, 0}, 0.4f, {4, 1.6f, 0}},
        {"beside it, high above", {6, 9, -3}, 0.6f, {6, 2.4f, 0}},
        {"past the end", {13, 0, 4}, 1.3f, b},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_NEAR(fractionAlong(a, b, c.p), c.fraction, 1e-6f);
        Vec3 nearest = nearestOnSegment(a, b, c.p);
        EXPECT_NEAR(nearest.x, c.nearest.x, 1e-5f);
        EXPECT_NEAR(nearest.y, c.nearest.y, 1e-5f);
        EXPECT_NEAR(nearest.z, c.nearest.z, 1e-5f);
    }
    EXPECT_EQ(flat({3, 7, -2}), Vec3(3, 0, -2));
}

// A segment of no length (a point the route repeats) is passed as soon as it is reached, and is
// nearest at its one point, with no division by its length.
TEST(RouteGeometry, ASegmentOfNoLengthIsItsOnePoint) {
    const Vec3 a{5, 1, 5};
    struct Case {
        const char* where;
        Vec3 p;
    } cases[] = {
        {"at it", {5, 0, 5}},
        {"beside it", {8, 0, 9}},
        {"far off, high up", {-20, 30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(fractionAlong(a, a, c.p), 1.0f);
        EXPECT_EQ(nearestOnSegment(a, a, c.p), a);
    }
}

// East 20 m, north 10 m, a repeated point, then east 20 m more.
TEST(RouteGeometry, APointIsPlacedOnTheNearestSegmentOfARoute) {
    const std::vector<Vec3> route = {{0, 0, 0}, {20, 0, 0}, {20, 0, 10}, {20, 0, 10}, {40, 0, 10}};
    struct Case {
        const char* where;
        Vec3 p;
        size_t segment;
        float along; // metres from the route's first point
    } cases[] = {
        {"before the start", {-5, 0, 0}, 0, 0},
        {"beside the first leg", {5, 2, -2}, 0, 5},
        {"outside the first corner, nearer the second leg", {23, 0, 4}, 1, 24},
        {"as near the second leg as the last: the earlier", {25, 0, 5}, 1, 25},
        {"on the last leg, past the repeated point", {30, 0, 12}, 3, 40},
        {"past the finish", {50, 0, 10}, 3, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        RoutePosition at = nearestOnRoute(route, c.p);
        EXPECT_EQ(at.segment, c.segment);
        EXPECT_NEAR(at.along, c.along, 1e-4f);
    }
}

TEST(RouteGeometry, ARouteWithNoSegmentPlacesEveryPointAtItsStart) {
    for (const std::vector<Vec3>& route : {std::vector<Vec3>{}, std::vector<Vec3>{{4, 0, 4}}}) {
        RoutePosition at = nearestOnRoute(route, {9, 0, 9});
        EXPECT_EQ(at.segment, 0u);
        EXPECT_EQ(at.along, 0.0f);
    }
}

} // namespace
} // namespace game::testing
