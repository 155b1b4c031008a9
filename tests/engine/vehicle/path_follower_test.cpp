/*
 * Moves a car along way points and checks its position, heading, travelled distance and end event
 * against figures worked out from speed and time. The fixture's follow() sets up the component
 * while the car is inactive and then activates it, because the path is read on enabling. Tests
 * then run the clock and compare the car's transform with what the follower reports.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/vehicle/path_follower.h"

using namespace engine;

namespace {

class PathFollowerTest : public ::testing::Test {
protected:
    Runtime rt;
    Scene& scene = rt.createScene("paths");
    GameObject& car = scene.createObject("car");

    // Builds the path from one new object per position. The car is inactive while the component is
    // added and filled, so enabling it finds the points, speed and loop flag already set.
    PathFollower& follow(std::vector<Vec3> at, float speed, bool loop) {
        car.setActive(false);
        auto& f = car.addComponent<PathFollower>();
        for (auto& p : at) {
            GameObject& point = scene.createObject("point");
            point.transform().setPosition(p);
            f.points.emplace_back(&point);
        }
        f.speed = speed;
        f.loop = loop;
        car.setActive(true);
        return f;
    }
};

TEST_F(PathFollowerTest, FollowsWayPointsAtSpeedFacingAlongThePathAndFiresTheEndOnce) {
    auto& f = follow({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, 5, false);
    int ends = 0;
    f.onPathEnd.addListener([&] { ++ends; });
    EXPECT_NEAR(f.pathLength(), 20, 0.01);
    // 2 s at speed 5 cover 10 of the 20 units, which is the middle way point.
    rt.runFor(2);
    EXPECT_NEAR(car.transform().position().x, 10, 0.05);
    EXPECT_NEAR(f.distanceTravelled(), 10, 0.01);
    EXPECT_NEAR(f.remainingDistance(), 10, 0.01);
    EXPECT_NEAR(car.transform().forward().x, 1, 1e-3);
    // Five seconds in all would cover 25 units, so the car must stop at 20 instead of running past
    // the end.
    rt.runFor(3);
    EXPECT_TRUE(f.finished());
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(car.transform().position().x, 20, 1e-3);
    rt.runFor(1);
    // Running on after the end must not fire the event again.
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(f.remainingDistance(), 0, 1e-4);
}

TEST_F(PathFollowerTest, CurvePassesThroughEveryWayPointSmoothly) {
    std::vector<Vec3> pts{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    auto& f = follow(pts, 5, false);
    for (const Vec3& p : pts) {
        float best = 1e9f;
        // Samples lie 0.05 apart along the curve, so if it passes through the point, some sample
        // is within about 0.025 of it, inside the 0.05 limit.
        for (float d = 0; d <= f.pathLength(); d += 0.05f) best = std::min(best, glm::length(f.pointAt(d) - p));
        EXPECT_LT(best, 0.05f);
    }
    // no corner: the heading turns by small steps all along
    Vec3 previous = f.directionAt(0);
    for (float d = 0.5f; d <= f.pathLength(); d += 0.5f) {
        Vec3 dir = f.directionAt(d);
        // 0.9 allows a turn of roughly 25 degrees per half unit; a square corner between straight
        // legs would give 0.
        EXPECT_GT(glm::dot(dir, previous), 0.9f) << "at " << d;
        previous = dir;
    }
}

TEST_F(PathFollowerTest, PauseHoldsUntilResumedAndTimeScaleZeroStandsStill) {
    auto& f = follow({{0, 0, 0}, {100, 0, 0}}, 10, false);
    rt.runFor(1);
    f.pause();
    Vec3 held = car.transform().position();
    rt.runFor(3);
    EXPECT_EQ(car.transform().position(), held);
    EXPECT_TRUE(f.paused());
    f.resume();
    rt.runFor(1);
    // One second at speed 10 from the held place: the three paused seconds are not caught up.
    EXPECT_NEAR(car.transform().position().x, held.x + 10, 0.05);
    rt.time().setTimeScale(0);
    Vec3 still = car.transform().position();
    rt.runFor(2);
    EXPECT_EQ(car.transform().position(), still);
}

TEST_F(PathFollowerTest, LoopComesRoundAndNeverEnds) {
    auto& f = follow({{0, 0, 0}, {20, 0, 0}, {20, 0, 20}, {0, 0, 20}}, 8, true);
    int ends = 0;
    f.onPathEnd.addListener([&] { ++ends; });
    float lap = f.pathLength();
    // The straight sides of the square add up to 80; the bound is looser because the length is
    // that of the curve.
    EXPECT_GT(lap, 70);
    rt.runFor(lap / 8 * 2.0 + 0.5); // two laps and a bit
    EXPECT_FALSE(f.finished());
    EXPECT_EQ(ends, 0);
    // The time allows two laps plus 0.5 s at speed 8, which is 4 units. Getting 4 here shows that
    // the distance starts again from 0 with each lap.
    EXPECT_NEAR(f.distanceTravelled(), 4, 0.2);
    EXPECT_LT(glm::length(car.transform().position() - f.pointAt(f.distanceTravelled())), 1e-4f);
}

TEST_F(PathFollowerTest, EnablingAgainStartsOverAndReadsWayPointsMovedMeanwhile) {
    auto& f = follow({{0, 0, 0}, {10, 0, 0}}, 5, false);
    // 3 s at speed 5 would cover 15, more than the 10 units of path, so the follower has finished
    // before it is enabled again.
    rt.runFor(3);
    EXPECT_TRUE(f.finished());
    f.setEnabled(false);
    // Moved while the follower is disabled; the new length of 30 shows that enabling measures the
    // path afresh.
    f.points.back()->transform().setPosition({0, 0, 30});
    f.setEnabled(true);
    EXPECT_FALSE(f.finished());
    EXPECT_NEAR(f.pathLength(), 30, 0.01);
    rt.runFor(2);
    EXPECT_NEAR(car.transform().position().z, 10, 0.05);
}

TEST_F(PathFollowerTest, PlainPositionsServeWhenNoWayPointObjectsAreGiven) {
    // As in follow(), the car stays inactive until the positions are in place.
    car.setActive(false);
    auto& f = car.addComponent<PathFollower>();
    f.positions = {{0, 0, 0}, {0, 0, 6}};
    f.speed = 3;
    car.setActive(true);
    rt.runFor(1);
    EXPECT_NEAR(car.transform().position().z, 3, 0.05);
}

} // namespace
