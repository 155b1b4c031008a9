#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "tests/engine/vehicle/bus_fixture.h"

using namespace engine;
using coachline_test::BusWorld;

namespace {

float upright(const GameObject& o) { return o.transform().up().y; }

TEST(Vehicle, FullThrottleFromRestReachesTownSpeedInFiveSecondsAndStaysUpright) {
    BusWorld w;
    w.rt.runFor(1); // settle on the suspension
    EXPECT_EQ(w.vehicle->wheelsOnGround(), 6);
    float z0 = w.bus->transform().position().z;
    w.vehicle->setInputs(0, 1, 0);
    w.rt.runFor(5);
    EXPECT_GT(w.vehicle->speedKmh(), 40);
    EXPECT_LT(w.vehicle->speedKmh(), 62);
    EXPECT_GT(w.bus->transform().position().z, z0 + 25) << "forward is +Z";
    EXPECT_GT(upright(*w.bus), 0.98f);
    EXPECT_FALSE(w.vehicle->reverseGear());
    w.rt.runFor(35);
    EXPECT_GT(w.vehicle->speedKmh(), 70);
    EXPECT_LE(w.vehicle->speedKmh(), 81) << "top speed";
}

TEST(Vehicle, BrakesFromFiftyToAStopInAFewSecondsThenReversesWithTheReverseFlag) {
    BusWorld w;
    w.rt.runFor(1);
    w.vehicle->setInputs(0, 1, 0);
    while (w.vehicle->speedKmh() < 50 && w.rt.time().time() < 20) w.rt.step();
    ASSERT_GE(w.vehicle->speedKmh(), 50);
    w.vehicle->setInputs(0, 0, 1);
    double braking = w.rt.time().time();
    while (w.vehicle->speedKmh() > 0.5f && w.rt.time().time() < braking + 10) w.rt.step();
    double stopTime = w.rt.time().time() - braking;
    EXPECT_LT(stopTime, 4.5);
    EXPECT_GT(stopTime, 1.5) << "a heavy bus does not stop dead";
    EXPECT_GT(upright(*w.bus), 0.98f);

    float z = w.bus->transform().position().z;
    w.rt.runFor(4); // brake still held: reverse gear
    EXPECT_TRUE(w.vehicle->reverseGear());
    EXPECT_LT(w.vehicle->speedKmh(), -5);
    EXPECT_GE(w.vehicle->speedKmh(), -19);
    EXPECT_LT(w.bus->transform().position().z, z - 3);

    w.vehicle->setInputs(0, 1, 0); // throttle brakes the reverse, then drives forward again
    w.rt.runFor(5);
    EXPECT_FALSE(w.vehicle->reverseGear());
    EXPECT_GT(w.vehicle->speedKmh(), 10);
}

TEST(Vehicle, SteeringRightTurnsTowardsPlusX) {
    BusWorld w;
    w.rt.runFor(1);
    w.vehicle->setInputs(0, 0.6f, 0);
    w.rt.runFor(2);
    w.vehicle->setInputs(1, 0.6f, 0);
    w.rt.runFor(3);
    EXPECT_GT(w.bus->transform().position().x, 2);
    EXPECT_GT(upright(*w.bus), 0.95f);
    w.vehicle->setInputs(-1, 0.6f, 0);
    float x = w.bus->transform().position().x;
    w.rt.runFor(6);
    EXPECT_LT(w.bus->transform().position().x, x);
}

TEST(Vehicle, WheelsStandOnTheRoadThroughATriggerSlabAndAreDrawnThere) {
    BusWorld w(true);
    w.rt.runFor(2);
    EXPECT_EQ(w.vehicle->wheelsOnGround(), 6) << "trigger volumes are not ground";
    // standing as its wheels were placed: their centres 0.3 above the origin, a radius over the road
    EXPECT_NEAR(w.bus->transform().position().y, w.vehicle->wheelRadius - 0.3f, 0.03);
    for (auto& wheel : w.vehicle->wheels) EXPECT_NEAR(wheel->transform().position().y, w.vehicle->wheelRadius, 0.1);
    w.vehicle->setInputs(0, 1, 0);
    w.rt.runFor(3);
    EXPECT_GT(w.vehicle->speedKmh(), 20);
}

TEST(Vehicle, HandbrakeHoldsTheBusAgainstThrottleFreeRolling) {
    BusWorld w;
    w.rt.runFor(1);
    w.vehicle->setInputs(0, 1, 0);
    w.rt.runFor(3);
    w.vehicle->setInputs(0, 0, 0);
    w.vehicle->setHandbrake(true);
    w.rt.runFor(5);
    EXPECT_LT(std::abs(w.vehicle->speedKmh()), 1);
}

TEST(Vehicle, FrozenBusDoesNotDriveAndThawedBusDoes) {
    BusWorld w;
    w.rt.runFor(1);
    auto* rb = w.bus->getComponent<Rigidbody>();
    rb->setKinematic(true);
    Vec3 at = w.bus->transform().position();
    w.vehicle->setInputs(0, 1, 0);
    w.rt.runFor(2);
    EXPECT_NEAR(glm::length(w.bus->transform().position() - at), 0, 1e-3);
    rb->setKinematic(false);
    w.rt.runFor(2);
    EXPECT_GT(w.vehicle->speedKmh(), 10);
}

} // namespace

namespace {

// A building's wall beside the road and the bus steered hard into it, as a player misjudging a turn
// does: held throttle scrapes it along the wall rather than pinning it, and the brake backs it off.
TEST(Vehicle, BusSteeredIntoAWallSlidesAlongItAndBacksOff) {
    for (float lock : {0.4f, 1.0f}) {
        SCOPED_TRACE(lock);
        coachline_test::BusWorld w;
        GameObject& wall = w.scene.createObject("building");
        wall.transform().setPosition({-14, 5, 100});
        wall.addComponent<BoxCollider>().setSize({4, 10, 300});
        w.vehicle->setInputs(0, 1, 0);
        w.rt.runFor(3);
        w.vehicle->setInputs(-lock, 1, 0);
        w.rt.runFor(4);
        w.vehicle->setInputs(0, 1, 0);
        w.rt.runFor(3);
        float z = w.bus->transform().position().z;
        w.rt.runFor(3);
        EXPECT_GT(std::abs(w.bus->transform().position().z - z), 8) << "held throttle keeps the bus moving";
        EXPECT_GT(w.bus->transform().up().y, 0.95f) << "upright";
        w.vehicle->setInputs(0, 0, 1);
        w.rt.runFor(5);
        EXPECT_TRUE(w.vehicle->reverseGear());
        EXPECT_LT(w.vehicle->speedKmh(), -3) << "the bus reverses away";
    }
}

} // namespace

namespace {

// The ground ahead of the bus, 30 m on: a kerb-high step with no bevel, or a street climbing 1 in
// 10. The bus coasts over it from 30 km/h with the kerb loss and, side by side, without it.
struct GroundAhead {
    const char* name;
    bool step; // a kerb, which the loss should slow the bus on; else the slope, which it should not
};

float coastOver(const GroundAhead& g, float kerbLoss) {
    BusWorld w;
    GameObject& ground = w.scene.createObject("ahead");
    if (g.step) {
        ground.transform().setPosition({0, 0.075f, 130});
        ground.addComponent<BoxCollider>().setSize({400, 0.15f, 200});
    } else {
        const float slope = std::atan(0.1f);
        ground.transform().setEulerAngles({-glm::degrees(slope), 0, 0});
        ground.transform().setPosition(Vec3(0, 0, 30) + ground.transform().rotation() * Vec3(0, -0.5f, 50));
        ground.addComponent<BoxCollider>().setSize({400, 1, 100});
    }
    w.vehicle->kerbLoss = kerbLoss;
    w.rt.runFor(1);
    w.vehicle->setInputs(0, 1, 0);
    while (w.vehicle->speedKmh() < 30 && w.rt.time().time() < 20) w.rt.step();
    w.vehicle->setInputs(0, 0, 0);
    while (w.bus->transform().position().z < 45 && w.rt.time().time() < 40) w.rt.step();
    return w.vehicle->speedKmh();
}

TEST(Vehicle, AStepTakesSpeedOffTheBusAndAStreetsSlopeDoesNot) {
    const GroundAhead cases[] = {{"a kerb-high step", true}, {"a street climbing 1 in 10", false}};
    for (const GroundAhead& g : cases) {
        SCOPED_TRACE(g.name);
        float with = coastOver(g, 0.5f), without = coastOver(g, 0);
        EXPECT_GT(without, 10) << "the bus got over it";
        if (g.step) {
            EXPECT_LT(with, 0.95f * without);
        } else {
            EXPECT_NEAR(with, without, 0.05f);
        }
    }
}

} // namespace
