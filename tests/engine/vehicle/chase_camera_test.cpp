/*
 * Drives the simulated bus and measures where the chase camera ends up relative to it: at rest, in
 * reverse and through turns. Each test adds a ChaseCamera to its own object, points it at the bus,
 * sets the follow values directly on its fields and then steps the runtime. Positions are read
 * back from the two transforms, while gear and speed reports arrive through the camera's update
 * callback.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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
    // The bus stands facing +Z, so behind it means a smaller z.
    EXPECT_NEAR(at.z, bus.z - 12, 0.05);
    EXPECT_NEAR(at.y, bus.y + 5, 0.05);
    Vec3 look = glm::normalize(bus + Vec3(0, 2, 0) - at);
    EXPECT_GT(glm::dot(cam.transform().forward(), look), 0.999f);
    // game code changes the distances; the camera eases over to them
    chase.followDistance = 6;
    w.rt.step(1);
    // The new place is 6 behind, and the camera starts 12 behind, about -6 from it. A jump would
    // bring this difference to about 0 after a single frame; easing leaves it well below -0.5.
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
        // Adds up frame time only while the reverse flag is set and the speed is below -2, so
        // standing still in reverse gear does not count.
        if (reverse && speed < -2) reversing += dt;
    };
    w.rt.runFor(1);
    // One update per frame, at 60 frames to the second.
    EXPECT_EQ(updates, 60);
    // Holding the brake on a standing bus puts it into reverse.
    w.vehicle->setInputs(0, 0, 1);
    w.rt.runFor(4);
    EXPECT_GT(reversing, 1.0f);
    EXPECT_LT(lastSpeed, -2);
    // reversing: the camera has come round in front of the bus (+Z side)
    EXPECT_GT(cam.transform().position().z, w.bus->transform().position().z);
    w.rt.time().setTimeScale(0);
    float before = reversing;
    w.rt.runFor(1);
    // Exact equality works because a paused second must add nothing at all to the sum.
    EXPECT_EQ(reversing, before) << "no reversing time passes while the game is paused";
}

// Full throttle into a turn at each steering input: however fast the bus swings, the camera keeps
// its distance and stays within its yaw lag of straight behind the bus, the side never facing it.
TEST(ChaseCamera, StaysBehindTheBusThroughTurnsAtAnySteeringInput) {
    for (float steer : {-1.0f, -0.5f, 0.3f, 1.0f}) {
        SCOPED_TRACE(steer);
        BusWorld w;
        GameObject& cam = w.scene.createObject("camera");
        auto& chase = cam.addComponent<ChaseCamera>();
        chase.target = w.bus;
        chase.followDistance = 14;
        chase.height = 5;
        chase.rotationDamping = 1; // a lazy camera: only the lag bound keeps it behind
        // Three seconds straight ahead build up speed, so that the steering which follows really
        // swings the bus.
        w.vehicle->setInputs(0, 1, 0);
        w.rt.runFor(3);
        w.vehicle->setInputs(steer, 1, 0);
        float worst = 0;
        float turned = 0;
        Vec3 lastForward = w.bus->transform().forward();
        // 360 frames are six seconds of turning, checked after each frame so that a brief swing
        // out of place is caught too.
        for (int frame = 0; frame < 360; ++frame) {
            w.rt.step(1);
            Vec3 bus = w.bus->transform().position();
            Vec3 forward = w.bus->transform().forward();
            // Sums the angle between successive headings. Rounding can push the dot product of two
            // unit vectors slightly past 1, where acos returns NaN, hence the clamp.
            turned += glm::degrees(std::acos(std::clamp(glm::dot(forward, lastForward), -1.0f, 1.0f)));
            lastForward = forward;
            Vec3 toCamera = cam.transform().position() - bus;
            Vec2 flat(toCamera.x, toCamera.z);
            // The follow distance is measured on the ground plane, without the camera's height.
            ASSERT_NEAR(glm::length(flat), 14, 0.05) << "frame " << frame;
            Vec2 behind = -glm::normalize(Vec2(forward.x, forward.z));
            // Angle between the camera's bearing from the bus and straight behind: 0 is directly
            // behind, 90 is level with the side.
            float off = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(flat), behind), -1.0f, 1.0f)));
            worst = std::max(worst, off);
        }
        EXPECT_GT(turned, 60) << "the bus did turn";
        // The half degree allows for rounding and for the bus's tilt in the flattened heading.
        EXPECT_LE(worst, chase.maxYawLag + 0.5f);
        EXPECT_GT(worst, 2) << "the heading still eases rather than locking to the bus";
    }
}

} // namespace
