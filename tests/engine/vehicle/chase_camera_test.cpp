#include <gtest/gtest.h>

#include "engine/vehicle/chase_camera.h"
#include "tests/engine/vehicle/bus_fixture.h"

using namespace engine;
using coachline_test::BusWorld;

namespace {

TEST(ChaseCamera, SitsBehindAndAboveTheTargetLookingAtTheOffsetPoint) {
    BusWorld w;
    GameObject& cam = w.scene.createObject("camera");
    auto& chase = cam.addComponent<ChaseCamera>();
    chase.target = w.bus;
    chase.followDistance = 12;
    chase.height = 5;
    chase.verticalOffset = 2;
    w.rt.runFor(1);
    Vec3 bus = w.bus->transform().position();
    Vec3 at = cam.transform().position();
    EXPECT_NEAR(at.z, bus.z - 12, 0.05);
    EXPECT_NEAR(at.y, bus.y + 5, 0.05);
    Vec3 look = glm::normalize(bus + Vec3(0, 2, 0) - at);
    EXPECT_GT(glm::dot(cam.transform().forward(), look), 0.999f);
    // game code changes the distances; the camera eases over to them
    chase.followDistance = 6;
    w.rt.step(1);
    EXPECT_LT(cam.transform().position().z - (w.bus->transform().position().z - 6), -0.5f) << "no jump";
    w.rt.runFor(2);
    EXPECT_NEAR(cam.transform().position().z, w.bus->transform().position().z - 6, 0.05);
}

TEST(ChaseCamera, ReportsReverseGearAndSpeedOnEveryUpdateAndSwingsRoundWhenAsked) {
    BusWorld w;
    GameObject& cam = w.scene.createObject("camera");
    auto& chase = cam.addComponent<ChaseCamera>();
    chase.target = w.bus;
    chase.reverseFollow = true;
    int updates = 0;
    float reversing = 0;
    float lastSpeed = 0;
    chase.onCameraUpdate = [&](bool reverse, float speed, float dt) {
        ++updates;
        lastSpeed = speed;
        if (reverse && speed < -2) reversing += dt;
    };
    w.rt.runFor(1);
    EXPECT_EQ(updates, 60);
    w.vehicle->setInputs(0, 0, 1);
    w.rt.runFor(4);
    EXPECT_GT(reversing, 1.0f);
    EXPECT_LT(lastSpeed, -2);
    // reversing: the camera has come round in front of the bus (+Z side)
    EXPECT_GT(cam.transform().position().z, w.bus->transform().position().z);
    w.rt.time().setTimeScale(0);
    float before = reversing;
    w.rt.runFor(1);
    EXPECT_EQ(reversing, before) << "no reversing time passes while the game is paused";
}

} // namespace
