#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/graphics_world.h"
#include "engine/graphics/shape.h"
#include "game/state/LevelFlow.h"
#include "game/world/DrivingRoute.h"
#include "game/world/ParkingPoints.h"
#include "game/world/PlayerController.h"
#include "game/world/RouteGuide.h"
#include "game/world/checkPoints.h"
#include "tests/game/world/world_rig.h"

namespace game::testing {
namespace {

using engine::Vec3;

// An L-shaped route east then north, with a kink of 10° on the first leg that is no turn.
const std::vector<Vec3> kRoute = {{0, 0, 0}, {60, 0, 0}, {120, 0, 10.6f}, {180, 0, 10.6f}, {180, 0, 100}, {180, 0, 160}};

TEST(RouteGuideTurns, TheNextTurnIsTheFirstCornerOfMoreThanThirtyDegreesStillAhead) {
    struct Case {
        Vec3 at;
        int turn;
    } cases[] = {
        {{5, 0, 1}, 3},     // the kinks at 1 and 2 are only bends
        {{150, 0, 11}, 3},  // on the leg that runs into the corner
        {{181, 0, 40}, -1}, // round the corner: only straight road is left
        {{400, 0, 400}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(RouteGuide::nextTurn(kRoute, c.at), c.turn) << c.at.x << "," << c.at.z;
    EXPECT_EQ(RouteGuide::nextTurn({{0, 0, 0}, {10, 0, 0}}, {0, 0, 0}), -1) << "a route of one leg has no turn";
}

// Goals are taken in the order the route reaches them, whatever order the level lists them in.
TEST(RouteGuideGoals, TheNextGoalIsTheNearestAheadAlongTheRoute) {
    const std::vector<Vec3> goals = {{180, 0, 130}, {30, 0, 2}, {181, 0, 40}};
    struct Case {
        Vec3 at;
        int goal;
    } cases[] = {
        {{5, 0, 1}, 1},      // the checkpoint on the first leg comes first
        {{31, 0, 0}, 1},     // the bus's middle has just crossed it: not passed yet
        {{40, 0, 0}, 2},     // past it: the one round the corner, though the last is listed first
        {{176, 0, 45}, 0},   // level with the second: it is behind
        {{180, 0, 150}, -1}, // every goal passed
    };
    for (const Case& c : cases) EXPECT_EQ(RouteGuide::nextGoal(kRoute, goals, c.at), c.goal) << c.at.x << "," << c.at.z;
    EXPECT_EQ(RouteGuide::nextGoal(kRoute, {}, {0, 0, 0}), -1) << "a level without goals";
}

// A level whose drive and outcome a test sets.
class SetLevel : public LevelFlow {
public:
    bool driving = true;
    bool decided = false;
    void winGame() override { decided = true; }
    void FailedGame() override { decided = true; }
    void OnCompleteThreeTwoOne() override {}
    void SeatBeltPressed() override {}
    void SetSeatBeltDetails() override {}
    void activeFaidinout(bool) override {}
    void DisableControlswithoutCamera(bool) override {}
    void ParkingStartFiller(engine::GameObject*) override {}
    engine::GameObject* busObject(int) const override { return nullptr; }
    bool outcomeDecided() const override { return decided; }
    bool controlsShown() const override { return driving; }
    bool seatBeltFastened() const override { return false; }
    engine::GameObject* startButtonShown() const override { return nullptr; }
    engine::GameObject* headlightButtonShown() const override { return nullptr; }
};

class RouteGuideTest : public WorldTest {
protected:
    DrivingRoute& level(const std::string& name, std::vector<Vec3> points) {
        auto& o = scene.createObject(name);
        auto& route = o.addComponent<DrivingRoute>();
        route.points = std::move(points);
        return route;
    }
    engine::GameObject& bus(Vec3 at) {
        auto& o = scene.createObject("Bus");
        o.setActive(false);
        o.setTag("Player");
        o.transform().setPosition(at);
        o.addComponent<PlayerController>();
        o.setActive(true);
        return o;
    }
};

// The line is drawn for the map alone; the arrow stands over the corner, pointing the new way,
// once the corner is near and until the bus is turning there; another level's route replaces both.
TEST_F(RouteGuideTest, DrawsTheRouteForTheMapAndAnArrowBeforeTheNextTurn) {
    DrivingRoute& first = level("Level1", kRoute);
    auto& guide = scene.createObject("Guide").addComponent<RouteGuide>();
    engine::GameObject& player = bus({5, 1, 1});
    rt.step(2);
    ASSERT_TRUE(registry->playerController);
    int lines = 0;
    for (const engine::Shape* s : engine::GraphicsWorld::of(rt).dynamicShapes())
        if (s->mapOnly) ++lines;
    EXPECT_EQ(lines, 5) << "one piece per leg";
    ASSERT_NE(guide.arrow(), nullptr);
    EXPECT_FALSE(guide.arrow()->activeSelf()) << "the corner is 175 m away";

    player.transform().setPosition({140, 1, 11});
    rt.step(1);
    ASSERT_TRUE(guide.arrow()->activeSelf());
    Vec3 at = guide.arrow()->transform().position();
    EXPECT_NEAR(at.x, 180, 0.01);
    EXPECT_NEAR(at.z, 10.6f, 0.01);
    EXPECT_GT(at.y, 3) << "over the traffic";
    Vec3 points = guide.arrow()->transform().forward();
    EXPECT_GT(points.z, 0.99f) << "north, the way the route goes on";
    EXPECT_FALSE(guide.arrow()->getComponentInChildren<engine::Shape>()->mapOnly) << "the driver sees it";

    player.transform().setPosition({170, 1, 11});
    rt.step(1);
    EXPECT_FALSE(guide.arrow()->activeSelf()) << "hidden while the bus turns under it";

    player.transform().setPosition({181, 1, 60});
    rt.step(1);
    EXPECT_FALSE(guide.arrow()->activeSelf()) << "no turn left";

    first.gameObject().setActive(false);
    level("Level2", {{0, 0, 0}, {0, 0, 50}});
    rt.step(2);
    lines = 0;
    for (const engine::Shape* s : engine::GraphicsWorld::of(rt).dynamicShapes())
        if (s->mapOnly) ++lines;
    EXPECT_EQ(lines, 1) << "the first level's line is gone";
}

// The marker hangs over the next checkpoint or stop of the level, facing the bus, from within its
// range until the bus is there; a stop that is switched off is passed over.
TEST_F(RouteGuideTest, PointsDownAtTheNextCheckpointOrStop) {
    auto& root = scene.createObject("Level1");
    DrivingRoute& route = level("Route", kRoute);
    route.transform().setParent(&root.transform(), false);
    auto goal = [&](const char* name, Vec3 at) -> engine::GameObject& {
        auto& o = scene.createObject(name);
        o.transform().setParent(&root.transform(), false);
        o.transform().setPosition(at);
        return o;
    };
    goal("Checkpoint", {100, 0, 7}).addComponent<checkPoints>();
    engine::GameObject& closedStop = goal("ClosedStop", {180, 0, 60});
    closedStop.addComponent<ParkingPoints>();
    closedStop.setActive(false);
    goal("Finish", {180, 0, 150}).addComponent<ParkingPoints>();
    auto& guide = scene.createObject("Guide").addComponent<RouteGuide>();
    engine::GameObject& player = bus({5, 1, 1});
    rt.step(2);
    ASSERT_NE(guide.marker(), nullptr);
    EXPECT_FALSE(guide.marker()->activeSelf()) << "the checkpoint is 95 m away";

    player.transform().setPosition({40, 1, 0});
    rt.step(1);
    ASSERT_TRUE(guide.marker()->activeSelf());
    Vec3 at = guide.marker()->transform().position();
    EXPECT_NEAR(at.x, 100, 0.01);
    EXPECT_GT(at.y, 4) << "over the bus's roof";
    EXPECT_LT(guide.marker()->transform().forward().x, -0.9f) << "turned to the bus, to its west";
    EXPECT_FALSE(guide.marker()->getComponentInChildren<engine::Shape>()->mapOnly) << "the driver sees it";

    player.transform().setPosition({97, 1, 6.5f});
    rt.step(1);
    EXPECT_FALSE(guide.marker()->activeSelf()) << "the bus is at the checkpoint";

    player.transform().setPosition({180, 1, 70});
    rt.step(1);
    ASSERT_TRUE(guide.marker()->activeSelf()) << "the switched-off stop is no goal: the finish is next";
    EXPECT_NEAR(guide.marker()->transform().position().z, 150, 0.01);

    closedStop.setActive(true);
    player.transform().setPosition({180, 1, 10});
    rt.step(1);
    EXPECT_NEAR(guide.marker()->transform().position().z, 60, 0.01) << "once open, the stop comes first";
}

// Where a goal lies along the route is kept from frame to frame; a goal moved during the level is
// taken where it now stands.
TEST_F(RouteGuideTest, FollowsAGoalThatIsMoved) {
    auto& root = scene.createObject("Level1");
    level("Route", kRoute).transform().setParent(&root.transform(), false);
    auto goal = [&](const char* name, Vec3 at) -> engine::GameObject& {
        auto& o = scene.createObject(name);
        o.transform().setParent(&root.transform(), false);
        o.transform().setPosition(at);
        o.addComponent<checkPoints>();
        return o;
    };
    engine::GameObject& moved = goal("Moved", {100, 0, 7});
    goal("Stays", {180, 0, 60});
    auto& guide = scene.createObject("Guide").addComponent<RouteGuide>();
    bus({150, 1, 11});
    rt.step(2);
    ASSERT_TRUE(guide.marker() && guide.marker()->activeSelf());
    EXPECT_NEAR(guide.marker()->transform().position().z, 60, 0.01) << "the first goal is behind the bus";

    moved.transform().setPosition({180, 0, 40});
    rt.step(1);
    ASSERT_TRUE(guide.marker()->activeSelf());
    EXPECT_NEAR(guide.marker()->transform().position().z, 40, 0.01) << "moved round the corner, it comes first";
}

// The way shows while the player drives: not under the objective before the drive, nor once the
// level is won or failed, when nothing is left to point at.
TEST_F(RouteGuideTest, ShowsTheWayOnlyWhileThePlayerDrives) {
    auto& root = scene.createObject("Level1");
    level("Route", kRoute).transform().setParent(&root.transform(), false);
    auto& checkpoint = scene.createObject("Checkpoint");
    checkpoint.transform().setParent(&root.transform(), false);
    checkpoint.transform().setPosition({180, 0, 60});
    checkpoint.addComponent<checkPoints>();
    auto& flow = scene.createObject("Flow").addComponent<SetLevel>();
    registry->gameplay = engine::Ref<LevelFlow>(&flow);
    auto& guide = scene.createObject("Guide").addComponent<RouteGuide>();
    bus({140, 1, 11}); // the corner and the checkpoint are near
    struct Case {
        const char* when;
        bool driving;
        void (LevelFlow::*decide)();
        bool shown;
    };
    const Case cases[] = {
        {"before the drive", false, nullptr, false},
        {"driving", true, nullptr, true},
        {"won", true, &LevelFlow::winGame, false},
        {"failed", true, &LevelFlow::FailedGame, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        flow.driving = c.driving;
        flow.decided = false;
        if (c.decide) (flow.*c.decide)();
        rt.step(2);
        ASSERT_TRUE(guide.arrow() && guide.marker());
        EXPECT_EQ(guide.arrow()->activeSelf(), c.shown);
        EXPECT_EQ(guide.marker()->activeSelf(), c.shown);
    }
}

} // namespace
} // namespace game::testing
