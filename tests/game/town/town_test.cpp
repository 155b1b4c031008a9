/*
 * Builds towns from various descriptions and holds them against the road network and depot that
 * the same builder reports. Much of the checking is done with rays: downward ones find the ground
 * and its height, level ones show that a lane is free or that something solid stands where it
 * should. The rest compares fingerprints for repeatability, follows the lit lamps as the camera
 * moves, and reads the console for corrected settings. Every test builds its own towns, so none
 * depends on what another left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics_world.h"
#include "engine/graphics/light.h"
#include "engine/graphics/shape.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "town_fixture.h"

namespace game::test {
namespace {

using engine::Vec3;

// An empty `configure` stands for the builder's defaults. It has to be tested before a direct
// call, because calling an empty std::function throws.
struct Description {
    const char* name;
    std::function<void(TownBuilder&)> configure;
};

const Description kDescriptions[] = {
    {"default", {}},
    {"small two-lane night town",
     [](TownBuilder& t) {
         t.blocksX = 3;
         t.blocksZ = 2;
         t.blockSize = 50;
         t.roadWidth = 14;
         t.lanesPerDirection = 2;
         t.night = true;
         t.seed = 42;
         t.busStops = {{10, 0, 20}, {-40, 0, -3}};
         t.depotPosition = {50, 0, 10};
     }},
    {"no markings, all parks",
     [](TownBuilder& t) {
         t.laneMarkings = false;
         t.parkShare = 1;
         t.seed = 9;
     }},
};

TEST(TownBuilder, TheSameDescriptionBuildsTheSameTownAndAnotherSeedAnotherOne) {
    for (const Description& d : kDescriptions) {
        SCOPED_TRACE(d.name);
        TownFixture a(d.configure);
        TownFixture b(d.configure);
        Fingerprint fa = fingerprint(*a.root);
        // A lower limit on the content, as two empty towns would also have equal fingerprints.
        EXPECT_GT(fa.shapes, 100u);
        EXPECT_EQ(fa, fingerprint(*b.root));

        // The description is applied first and the seed raised afterwards, so the seed is the only
        // difference; the night town's 42 becomes 43.
        TownFixture other([&](TownBuilder& t) {
            if (d.configure) d.configure(t);
            t.seed += 1;
        });
        // Only the hashes are compared, because another seed may well give the same number of
        // objects.
        EXPECT_NE(fa.hash, fingerprint(*other.root).hash);
    }
}

TEST(TownBuilder, EveryShapeIsStaticAndNothingHasABody) {
    // By night the town also holds the lamps' lights, so the objects carrying them are checked
    // too.
    TownFixture f([](TownBuilder& t) { t.night = true; });
    auto shapes = f.root->getComponentsInChildren<engine::Shape>();
    ASSERT_FALSE(shapes.empty());
    for (const engine::Shape* s : shapes) EXPECT_TRUE(s->isStatic) << s->gameObject().name();
    EXPECT_TRUE(f.root->getComponentsInChildren<engine::Rigidbody>().empty());
    const auto& world = engine::GraphicsWorld::of(f.rt);
    // The graphics world keeps static and dynamic shapes in separate lists. Equal sizes and an
    // empty dynamic list mean that no shape of the town was filed as a moving one.
    EXPECT_EQ(world.staticShapes().size(), shapes.size());
    EXPECT_TRUE(world.dynamicShapes().empty());
}

TEST(TownBuilder, TheGroundCarriesThingsAtRoadLevelEverywhereOnTheGrid) {
    TownFixture f;
    RoadNetwork net = f.town->network();
    for (int i = 0; i < net.junctionsX(); ++i)
        for (int j = 0; j < net.junctionsZ(); ++j) {
            Vec3 p = net.junction(i, j);
            // The ray starts 40 above the junction, so anything solid hanging over it would be
            // named in place of the ground.
            EXPECT_EQ(firstHit(f.rt, p + Vec3(0, 40, 0), p - Vec3(0, 5, 0)), "GroundCollider") << i << "," << j;
        }
    // The names above say nothing about height, so one more ray confirms that the surface lies at
    // y = 0.
    auto hit = engine::PhysicsWorld::of(f.rt).raycast({0, 30, -40}, {0, -1, 0}, 60);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
}

// Wheels find the pavement at its kerb's height, and in front of every kerb a slope down to the
// road; the depot's yard is at road level, so its gate has no kerb.
TEST(TownBuilder, PavementsAreSolidAtKerbHeightWithASlopeDownToTheRoad) {
    TownFixture f;
    RoadNetwork net = f.town->network();
    const TownLayout& l = net.layout();
    auto& physics = engine::PhysicsWorld::of(f.rt);
    // Searches from 30 above the point to 10 below it. The -1 for no hit lies outside every range
    // expected below, so a hole in the ground fails the test.
    auto groundAt = [&](const Vec3& p) {
        auto hit = physics.raycast(p + Vec3(0, 30, 0), {0, -1, 0}, 40);
        return hit ? hit->point.y : -1.0f;
    };
    for (int bz = 0; bz < l.blocksZ; ++bz)
        for (int bx = 0; bx < l.blocksX; ++bx) {
            SCOPED_TRACE(::testing::Message() << "block " << bx << "," << bz);
            Vec3 c = net.blockCentre(bx, bz);
            bool depot = bx == f.town->depot().blockX && bz == f.town->depot().blockZ;
            // Two sides of each block, one facing along x and one along z.
            for (const Vec3& n : {Vec3(1, 0, 0), Vec3(0, 0, -1)}) {
                Vec3 kerb = c + n * (l.blockSize * 0.5f);
                // Half a pavement width in from the block's edge is the middle of the pavement.
                EXPECT_NEAR(groundAt(kerb - n * (l.pavementWidth * 0.5f)), depot ? 0.0f : 0.15f, 1e-3f);
                // At 0.2 out from the edge the height must be strictly between road and kerb,
                // which a vertical kerb (0) or a wider pavement (0.15) would both fail. By 0.6 out
                // the slope has to be over.
                float slope = groundAt(kerb + n * 0.2f);
                if (depot) {
                    EXPECT_NEAR(slope, 0.0f, 1e-3f);
                } else {
                    EXPECT_GT(slope, 0.03f);
                    EXPECT_LT(slope, 0.12f);
                }
                EXPECT_NEAR(groundAt(kerb + n * 0.6f), 0.0f, 1e-3f) << "the road beyond the slope";
            }
        }
}

TEST(TownBuilder, BuildingsAreSolidAndBlockARayAcrossTheirBlock) {
    TownFixture f;
    RoadNetwork net = f.town->network();
    const TownLayout& l = net.layout();
    // The area inside the pavements is split into three lots each way. A block of 60 with
    // pavements of 6 would give (60 - 12) / 3 = 16, and the middle of an outer row lies that far
    // from the block's centre.
    float lot = (l.blockSize - 2 * l.pavementWidth) / 3;
    int blocksWithBuildings = 0;
    for (engine::Transform* child : f.root->transform().children()) {
        if (child->gameObject().name() != "Blocks") continue;
        for (engine::Transform* block : child->children()) {
            std::vector<engine::Vec3> buildings;
            for (engine::Transform* part : block->children())
                if (part->gameObject().name() == "Building") {
                    auto* c = part->gameObject().getComponent<engine::BoxCollider>();
                    ASSERT_TRUE(c);
                    EXPECT_TRUE(c->inWorld());
                    buildings.push_back(part->position());
                }
            // Blocks without buildings have nothing to test here. The count after the loop makes
            // sure that not too many were passed over.
            if (buildings.empty()) continue;
            ++blocksWithBuildings;
            int bx = 0, bz = 0;
            // The block objects are not matched to grid indices by order or name; the position of
            // one building is turned back into them.
            ASSERT_TRUE(net.blockAt(buildings[0], bx, bz));
            // Along the southern row of lots, from one road's centre line to the next.
            float z = net.blockCentre(bx, bz).z - lot;
            EXPECT_EQ(firstHit(f.rt, {net.roadX(bx), 2, z}, {net.roadX(bx + 1), 2, z}), "Building")
                << "block " << bx << "," << bz;
            // Repeated from the other side, because a ray ends at its first hit and tells nothing
            // about what stands behind the row.
            EXPECT_EQ(firstHit(f.rt, {net.roadX(bx + 1), 2, z}, {net.roadX(bx), 2, z}), "Building");
        }
    }
    EXPECT_GT(blocksWithBuildings, 10);
}

TEST(TownBuilder, LanesAlongEveryRoadAreClearOfEverythingSolid) {
    // With stops and by night, so that shelters and lamps with lights are among the things that
    // must stay out of the lanes.
    TownFixture f([](TownBuilder& t) {
        t.busStops = {{-80, 0, -47}, {127, 0, 0}};
        t.night = true;
    });
    RoadNetwork net = f.town->network();
    std::string error;
    for (const RoadLine& road : net.roads()) {
        // There is one junction more than there are blocks in a row, so a road along three blocks
        // runs from junction 0 to junction 3.
        int last = road.alongX ? net.junctionsX() - 1 : net.junctionsZ() - 1;
        for (bool forward : {true, false}) {
            JunctionId a = road.alongX ? JunctionId{0, road.index} : JunctionId{road.index, 0};
            JunctionId b = road.alongX ? JunctionId{last, road.index} : JunctionId{road.index, last};
            // Exchanging the ends reverses the direction of travel, and with it the side of the
            // road on which the route lies.
            if (!forward) std::swap(a, b);
            for (int lane = 0; lane < net.layout().lanesPerDirection; ++lane) {
                auto points = net.route({a, b}, error, lane);
                // A straight route consists of its two ends alone, so a single ray between them
                // covers the whole lane.
                ASSERT_EQ(points.size(), 2u) << error;
                // One low and one high ray, to meet short obstacles as well as things that reach
                // over the lane.
                for (float y : {0.6f, 2.5f})
                    EXPECT_EQ(firstHit(f.rt, points[0] + Vec3(0, y, 0), points[1] + Vec3(0, y, 0)), "")
                        << (road.alongX ? "east-west " : "north-south ") << road.index;
            }
        }
    }
}

TEST(TownBuilder, RoutesThroughJunctionsAndOutOfTheDepotCanBeDriven) {
    TownFixture f([](TownBuilder& t) { t.busStops = {{-80, 0, -47}, {80, 0, -33}, {-47, 0, 80}}; });
    RoadNetwork net = f.town->network();
    const Depot& depot = f.town->depot();
    std::string error;
    const std::vector<std::vector<JunctionId>> routes = {
        {{2, 2}, {3, 2}, {3, 3}, {2, 3}, {2, 2}},         // round the depot block
        {{0, 0}, {5, 0}, {5, 5}, {0, 5}, {0, 1}, {4, 1}}, // ring road, then across
        {{1, 1}, {1, 4}, {1, 2}, {3, 2}},                 // a U-turn on the way
    };
    std::vector<std::vector<Vec3>> drives;
    for (const auto& r : routes) {
        drives.push_back(net.route(r, error, 0, 10));
        ASSERT_FALSE(drives.back().empty()) << error;
    }
    // Each depot route leaves through a different end of the depot's road and then follows the
    // crossing road with the same i. These two have to come after the routes of the table, because
    // the loop below recognises them by their index, 3 and 4.
    drives.push_back(net.routeFromDepot(depot, {depot.ends[0], {depot.ends[0].i, 0}}, error, 0, 10));
    ASSERT_FALSE(drives.back().empty()) << error;
    drives.push_back(net.routeFromDepot(depot, {depot.ends[1], {depot.ends[1].i, 4}}, error, 0, 10));
    ASSERT_FALSE(drives.back().empty()) << error;

    for (std::size_t r = 0; r < drives.size(); ++r) {
        const auto& points = drives[r];
        bool fromDepot = r >= routes.size();
        for (std::size_t k = 0; k < points.size(); ++k) {
            const Vec3& p = points[k];
            int bx = -1, bz = -1;
            // blockAt has to come first, since it fills in the bx and bz that the rest of the
            // condition compares. The gate is also accepted by its distance, within a thousandth.
            bool inYard = fromDepot && ((net.blockAt(p, bx, bz) && bx == depot.blockX && bz == depot.blockZ) ||
                                        glm::length(p - depot.gate) < 1e-3f);
            if (!inYard) {
                EXPECT_TRUE(net.onRoad(p, 1.0f)) << "route " << r << " point " << k;
            }
            EXPECT_EQ(firstHit(f.rt, p + Vec3(0, 40, 0), p - Vec3(0, 1, 0)), "GroundCollider")
                << "route " << r << " point " << k;
            // Clear points alone are not enough: the straight line between two of them could still
            // cut a corner through something solid. The first point has no leg leading to it.
            if (k > 0) {
                EXPECT_EQ(firstHit(f.rt, points[k - 1] + Vec3(0, 1, 0), p + Vec3(0, 1, 0)), "")
                    << "route " << r << " leg " << k;
            }
        }
    }
    // Driving east along the southern ring road keeps to its southern half (right of travel).
    auto east = net.route({{0, 0}, {1, 0}}, error);
    ASSERT_EQ(east.size(), 2u);
    EXPECT_FLOAT_EQ(east[0].z, net.roadZ(0) - net.laneOffset(0));
    // The lane offset shifts a route across its road, not along it, so the end's x is that of the
    // junction.
    EXPECT_FLOAT_EQ(east[1].x, net.roadX(1) + 0);
}

TEST(TownBuilder, StopsStandOnThePavementWithTheBusLaneBesideThem) {
    TownFixture f([](TownBuilder& t) { t.busStops = {{-80, 0, -47}, {80, 0, -33}, {-47, 0, 80}, {127, 0, 0}, {-118, 0, -118}}; });
    RoadNetwork net = f.town->network();
    ASSERT_EQ(f.town->stops().size(), 5u);
    for (const KerbSpot& s : f.town->stops()) {
        EXPECT_FALSE(net.onRoad(s.shelter));
        EXPECT_TRUE(net.onRoad(s.stopPoint, 1.0f));
        // The kerb must be on the right of the direction of travel. For a stop served heading
        // east, that is the -z side.
        EXPECT_EQ(RoadNetwork::rightOf(s.forward), s.kerbNormal);
        // The shelter is solid, the lane beside it is clear.
        EXPECT_EQ(firstHit(f.rt, s.stopPoint + Vec3(0, 1.2f, 0), s.shelter + Vec3(0, 1.2f, 0)), "ShelterCollider");
        // Thirty units of lane, half before the stop and half after it, so a bus can pull in and
        // leave in a straight line.
        EXPECT_EQ(firstHit(f.rt, s.stopPoint - s.forward * 15.0f + Vec3(0, 1, 0), s.stopPoint + s.forward * 15.0f + Vec3(0, 1, 0)), "");
    }
}

TEST(TownBuilder, LampsLightOnlyAtNightAndOnlyTheNearestOnes) {
    TownFixture day;
    day.rt.step(2);
    EXPECT_GT(day.town->lampCount(), 20);
    // The argument includes inactive objects, so a light that was merely switched off would be
    // found as well. By day the lamps stand there without any light component.
    EXPECT_TRUE(day.root->getComponentsInChildren<engine::Light>(true).empty());
    EXPECT_TRUE(engine::GraphicsWorld::of(day.rt).lights().empty());

    TownFixture night([](TownBuilder& t) {
        t.night = true;
        t.litLamps = 3;
    });
    // Inactive lights are included again, because most lamps are expected to be dark and still
    // have to be counted.
    auto lights = night.root->getComponentsInChildren<engine::Light>(true);
    EXPECT_EQ(static_cast<int>(lights.size()), night.town->lampCount());
    auto& camera = night.root->scene().createObject("Camera").addComponent<engine::Camera>();
    // Read anew after each step, since the set of lit lamps changes with the camera.
    auto litNow = [&] {
        std::vector<engine::Light*> lit;
        for (engine::Light* l : lights)
            if (l->isActiveAndEnabled()) lit.push_back(l);
        return lit;
    };
    // Two places in opposite corners of the town, so that a choice made once and then kept would
    // not fit both.
    for (Vec3 eye : {Vec3(-200, 5, -200), Vec3(150, 5, 120)}) {
        camera.transform().setPosition(eye);
        night.rt.step(1);
        auto lit = litNow();
        ASSERT_EQ(lit.size(), 3u);
        EXPECT_EQ(engine::GraphicsWorld::of(night.rt).lights().size(), 3u);
        float farthestLit = 0;
        for (engine::Light* l : lit) farthestLit = std::max(farthestLit, glm::length(l->transform().position() - eye));
        for (engine::Light* l : lights)
            if (!l->isActiveAndEnabled()) {
                // No dark lamp may be nearer than the farthest lit one. With lit lamps at 20, 25
                // and 31, a dark one at 30 fails. The small tolerance allows for lamps at equal
                // distances.
                EXPECT_GE(glm::length(l->transform().position() - eye), farthestLit - 1e-3f);
            }
    }
}

TEST(TownBuilder, ValuesOutOfRangeAreNamedAndBroughtIntoRange) {
    // Has to exist before the fixture, because the messages are written while its constructor
    // builds the town.
    engine::ConsoleCapture console;
    TownFixture f([](TownBuilder& t) {
        t.blocksX = 0;
        t.roadWidth = 200;
    });
    EXPECT_TRUE(console.contains("TownBuilder: blocksX 0 is outside 1..12; using 1"));
    EXPECT_TRUE(console.contains("TownBuilder: roadWidth 200 is outside 6..40; using 40"));
    RoadNetwork net = f.town->network();
    // The 0 was raised to 1, and a single block has a road on either side.
    EXPECT_EQ(net.junctionsX(), 2);
    EXPECT_FLOAT_EQ(net.layout().roadWidth, 40);
    // Corrected values must still lead to a town, not just to messages.
    EXPECT_GT(fingerprint(*f.root).shapes, 10u);
}

} // namespace
} // namespace game::test
