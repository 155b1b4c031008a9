/*
 * Pins the geometry of the town's road grid: junctions, lanes, routes, depot gates and bus stops.
 * Each test builds a RoadNetwork from a TownLayout and compares positions on the ground, where +X
 * is east and +Z is north; headings are in degrees, clockwise from north. A route turns junction
 * ids into lane points, and one that is refused comes back empty with the reason in the error
 * text.
 */
#include <gtest/gtest.h>

#include "game/town/road_network.h"

namespace game {
namespace {

using engine::Vec3;

TEST(RoadNetwork, JunctionsSitOnAGridCentredOnTheOrigin) {
    TownLayout l;
    RoadNetwork net(l);
    EXPECT_FLOAT_EQ(net.pitch(), 80);
    // Junctions run from -200 in steps of 80 on both axes, so index 2 lies at -40, index 3 at 40
    // and the last, 5, at 200. Block 2 lies between junctions 2 and 3 and is therefore centred on
    // 0.
    EXPECT_EQ(net.junction(0, 0), Vec3(-200, 0, -200));
    EXPECT_EQ(net.junction(5, 5), Vec3(200, 0, 200));
    EXPECT_EQ(net.junction(2, 3), Vec3(-40, 0, 40));
    EXPECT_EQ(net.blockCentre(2, 2), Vec3(0, 0, 0));
    int bx = -1, bz = -1;
    EXPECT_TRUE(net.blockAt({10, 0, -20}, bx, bz));
    EXPECT_EQ(bx, 2);
    EXPECT_EQ(bz, 2);
    // A point on the road's centre line belongs to no block. Ten units further in, at z = -30, the
    // road has ended, and z = -300 is outside the grid.
    EXPECT_FALSE(net.blockAt({0, 0, -40}, bx, bz));
    EXPECT_TRUE(net.onRoad({0, 0, -40}));
    EXPECT_FALSE(net.onRoad({0, 0, -30}));
    EXPECT_FALSE(net.onRoad({0, 0, -300}));
}

TEST(RoadNetwork, LanesLieRightOfTravelAndCornersWhereTheLanesCross) {
    TownLayout l;
    l.lanesPerDirection = 2;
    RoadNetwork net(l);
    // Lanes are 3 wide and counted outwards from the centre line, so the middle of lane 0 is at
    // 1.5 and that of lane 1 at 4.5.
    EXPECT_FLOAT_EQ(net.laneOffset(0), 1.5f);
    EXPECT_FLOAT_EQ(net.laneOffset(1), 4.5f);
    struct Case {
        std::vector<JunctionId> junctions;
        int lane;
        std::vector<Vec3> expected;
    };
    // A corner takes one coordinate from each lane. Going east on z = -40 the lane is at z =
    // -41.5; turning north on x = -40 its lane is at x = -38.5, turning south at x = -41.5. A
    // U-turn needs two points at the junction, one for each side of the road.
    const Case cases[] = {
        // East along road j = 2 (z = -40): right of +X is -Z.
        {{{1, 2}, {3, 2}}, 0, {{-120, 0, -41.5f}, {40, 0, -41.5f}}},
        // North along road i = 2 (x = -40): right of +Z is +X; outer lane.
        {{{2, 1}, {2, 2}}, 1, {{-35.5f, 0, -120}, {-35.5f, 0, -40}}},
        // East then left (north): the corner is where the two lanes cross.
        {{{1, 2}, {2, 2}, {2, 3}}, 0, {{-120, 0, -41.5f}, {-38.5f, 0, -41.5f}, {-38.5f, 0, 40}}},
        // East then right (south).
        {{{1, 2}, {2, 2}, {2, 1}}, 0, {{-120, 0, -41.5f}, {-41.5f, 0, -41.5f}, {-41.5f, 0, -120}}},
        // East, U-turn, west.
        {{{1, 2}, {2, 2}, {1, 2}}, 0, {{-120, 0, -41.5f}, {-40, 0, -41.5f}, {-40, 0, -38.5f}, {-120, 0, -38.5f}}},
        // Straight on through a junction.
        {{{1, 2}, {2, 2}, {4, 2}}, 0, {{-120, 0, -41.5f}, {-40, 0, -41.5f}, {120, 0, -41.5f}}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto points = net.route(c.junctions, error, c.lane);
        ASSERT_EQ(points.size(), c.expected.size()) << error;
        for (std::size_t k = 0; k < points.size(); ++k) {
            EXPECT_NEAR(points[k].x, c.expected[k].x, 1e-4f) << k;
            EXPECT_NEAR(points[k].z, c.expected[k].z, 1e-4f) << k;
        }
    }
}

TEST(RoadNetwork, SpacingAddsEvenPointsAlongTheLegs) {
    RoadNetwork net{TownLayout{}};
    std::string error;
    auto points = net.route({{0, 0}, {1, 0}, {1, 1}}, error, 0, 7);
    ASSERT_FALSE(points.empty());
    for (std::size_t k = 1; k < points.size(); ++k) EXPECT_LE(glm::length(points[k] - points[k - 1]), 7.0f + 1e-3f);
    auto corners = net.route({{0, 0}, {1, 0}, {1, 1}}, error);
    // Each leg is at least 80 long, so gaps of at most 7 need 12 pieces, or 11 new points a leg;
    // the bound of 16 leaves room below those 22.
    EXPECT_GT(points.size(), corners.size() + 16);
    EXPECT_EQ(points.back(), corners.back());
}

TEST(RoadNetwork, RoutesThatCannotBeDrivenAreRefusedWithAReason) {
    RoadNetwork net{TownLayout{}};
    // In order: no junctions, only one, a diagonal, no movement, an index past the last one, 5,
    // and a negative index.
    const std::vector<std::vector<JunctionId>> bad = {
        {},
        {{1, 1}},
        {{1, 1}, {2, 2}},
        {{1, 1}, {1, 1}},
        {{1, 1}, {1, 6}},
        {{-1, 0}, {0, 0}},
    };
    for (const auto& junctions : bad) {
        std::string error;
        EXPECT_TRUE(net.route(junctions, error).empty());
        EXPECT_FALSE(error.empty());
    }
    Depot depot = net.depotAt({0, 0, 0});
    std::string error;
    // The depot at the origin opens between junctions (2, 2) and (3, 2), so a route that begins at
    // (0, 0) does not connect to it.
    EXPECT_TRUE(net.routeFromDepot(depot, {{0, 0}, {1, 0}}, error).empty());
    EXPECT_NE(error.find("depot"), std::string::npos);
}

TEST(RoadNetwork, TheDepotGateFacesTheRoadNearestTheGivenPoint) {
    RoadNetwork net{TownLayout{}};
    struct Case {
        Vec3 at;
        Vec3 outward;
        JunctionId end0, end1;
    };
    // The origin is 40 from all four roads around its block, and the tie goes to the south side.
    // In the last row the road at x = 120 is 20 away and the one at z = -120 is 35 away, so the
    // gate faces east.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, -1}, {2, 2}, {3, 2}},
        {{0, 0, 20}, {0, 0, 1}, {2, 3}, {3, 3}},
        {{-25, 0, 3}, {-1, 0, 0}, {2, 2}, {2, 3}},
        {{100, 0, -85}, {1, 0, 0}, {4, 1}, {4, 2}},
    };
    for (const Case& c : cases) {
        Depot d = net.depotAt(c.at);
        EXPECT_EQ(d.outward, c.outward);
        EXPECT_EQ(d.ends[0], c.end0);
        EXPECT_EQ(d.ends[1], c.end1);
        EXPECT_TRUE(net.onRoad(d.roadPoint, 5.9f));
        EXPECT_FALSE(net.onRoad(d.start));
        EXPECT_NEAR(RoadNetwork::headingOf(d.outward), d.startHeading, 1e-4f);
    }
}

TEST(RoadNetwork, StopsSnapToTheNearestKerbWithTheLaneThatRunsAlongIt) {
    RoadNetwork net{TownLayout{}};
    struct Case {
        Vec3 given, stopPoint;
        float heading;
    };
    // The stop lies 3 from the centre line on the side of the given point. For z = -47 by the road
    // at -40 that is -43, south of the centre, where traffic runs east: heading 90. From the north
    // side, z = -33 gives -37 and 270.
    const Case cases[] = {
        {{-80, 0, -47}, {-80, 0, -43}, 90},   {{80, 0, -33}, {80, 0, -37}, 270},
        {{-47, 0, 80}, {-43, 0, 80}, 180},    {{127, 0, 0}, {123, 0, 0}, 0},
        {{0, 0, 127}, {0, 0, 123}, 270},      {{-160, 0, -113}, {-160, 0, -117}, 270},
    };
    for (const Case& c : cases) {
        KerbSpot s = net.kerbSpotNear(c.given);
        EXPECT_NEAR(s.stopPoint.x, c.stopPoint.x, 1e-4f);
        EXPECT_NEAR(s.stopPoint.z, c.stopPoint.z, 1e-4f);
        EXPECT_NEAR(s.heading, c.heading, 1e-3f);
    }
}

TEST(RoadNetwork, KerbSpotsKeepClearOfJunctions) {
    RoadNetwork net{TownLayout{}};
    // The first and third points lie close to a junction and must be moved along the road; the
    // origin is equally far from four roads.
    for (Vec3 p : {Vec3(-44, 0, -47), Vec3(-80, 0, -47), Vec3(201, 0, 190), Vec3(0, 0, 0)}) {
        KerbSpot s = net.kerbSpotNear(p);
        for (int i = 0; i < net.junctionsX(); ++i)
            for (int j = 0; j < net.junctionsZ(); ++j) {
                Vec3 d = s.stopPoint - net.junction(i, j);
                // The larger of the two offsets counts, so the stop must lie outside a square
                // reaching 12 from the junction each way.
                EXPECT_GT(std::max(std::abs(d.x), std::abs(d.z)), 12.0f);
            }
        EXPECT_TRUE(net.onRoad(s.stopPoint, 1.0f));
        EXPECT_FALSE(net.onRoad(s.shelter));
    }
}

} // namespace
} // namespace game
