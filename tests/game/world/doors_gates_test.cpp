/*
 * Checks doors, gates, the bus's on-screen and keyboard controls and the passenger animation by
 * running a small scene frame by frame and reading back the resulting state. Door and passenger
 * objects are wired up while inactive, so switching them on is the event under test. The control
 * tests feed keys and axes into the runtime's input, step a frame, and then read the vehicle's
 * inputs or count the events that fired. Timing matters throughout: several checks hold only
 * before the next step, or within a narrow window after a call.
 */
#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "engine/ui/ui_system.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/world/BusControls.h"
#include "game/world/Gateopen.h"
#include "game/world/doorHandler.h"
#include "tests/game/world/world_rig.h"

namespace game::testing {
namespace {

// A failed load is recorded with the loader's message but does not end the test, so the caller
// goes on with whatever was returned.
std::shared_ptr<engine::AnimatorController> assetController(const std::string& file) {
    std::string error;
    auto c = engine::loadAnimatorController(COACHLINE_SOURCE_DIR "/assets/anim/" + file, error);
    EXPECT_TRUE(c) << error;
    return c;
}

class DoorTest : public WorldTest {};

TEST_F(DoorTest, SwitchingADoorOnPlaysItsAnimationOpenWinningOverClose) {
    // The gate flag overrides the others: in the last case isOpenDoor is set too, yet the
    // animation must stay in "closed".
    struct Case {
        bool open, close, gate;
        const char* state; // after a second
    } cases[] = {{true, false, false, "open"}, {false, true, false, "closed"}, {true, true, false, "open"},
                 {false, false, false, "closed"}, {true, false, true, "closed"}};
    for (const Case& c : cases) {
        auto& door = scene.createObject("door");
        // Inactive until the controller and the handler's flags are set, so that activation sees
        // the finished set-up.
        door.setActive(false);
        auto& animator = door.addComponent<engine::Animator>();
        animator.controller = assetController("door.json");
        auto& handler = door.addComponent<doorHandler>();
        handler.dooranimator = &animator;
        handler.isOpenDoor = c.open;
        handler.isCloseDoor = c.close;
        handler.isGate = c.gate;
        door.setActive(true);
        // Sampled before any frame runs, so it shows what activation itself fired and not what the
        // animator has left after using its triggers.
        bool closeSet = animator.isTriggerSet("close");
        rt.step(60);
        EXPECT_EQ(animator.currentState(), c.state) << c.open << c.close << c.gate;
        // "close" on a closed door waits for a state that uses it: it is fired only without "open"
        EXPECT_EQ(closeSet, c.close && !c.open && !c.gate);
        rt.destroy(door);
        rt.step(1);
    }
}

// A gate and a vehicle carrying the one-shot opener.
class GateTest : public WorldTest {
protected:
    engine::GameObject* gate = nullptr;
    engine::GameObject* vehicle = nullptr;

    // Only z differs between the closed pose and openGateValue, so angle() reads just that: 0 is
    // closed and 80 fully open.
    engine::GameObject& makeGate(float z) {
        auto& g = volume("gate", "gate", {0, 1, z});
        auto& handler = g.addComponent<doorHandler>();
        handler.isGate = true;
        handler.GateSpeed = 0.5f;
        handler.openGateValue = {0, 0, 80};
        return g;
    }
    float angle(engine::GameObject& g) { return g.transform().localEulerAngles().z; }
};

TEST_F(GateTest, OpenerOpensTheFirstGateOnceAndNeverClosesIt) {
    auto& first = makeGate(0);
    auto& second = makeGate(30);
    // Starts 50 units short of the first gate, clear of both, and is then put straight into each
    // gate's volume instead of being driven there.
    vehicle = &mover("bus", "Player", {0, 1, -50});
    auto& opener = vehicle->addComponent<Gateopen>();
    vehicle->transform().setPosition({0, 1, 0});
    rt.runFor(1.0);
    EXPECT_TRUE(opener.enterGate);
    EXPECT_NEAR(angle(first), 80, 0.5f);
    vehicle->transform().setPosition({0, 1, 30});
    // Longer than the three-second closing delay, so a close started by leaving the first gate
    // would show up in the checks below.
    rt.runFor(5.0);
    EXPECT_NEAR(angle(second), 0, 0.01f);
    EXPECT_NEAR(angle(first), 80, 0.5f);
}

TEST_F(GateTest, CloseWaitsThreeSecondsOfRealTimeAndIsNotCancelledByReopening) {
    gate = &makeGate(0);
    auto& handler = *gate->getComponent<doorHandler>();
    handler.OpenGate();
    rt.runFor(0.6);
    ASSERT_NEAR(angle(*gate), 80, 0.5f);
    handler.CloseGate();
    rt.runFor(1.0);
    handler.OpenGate(); // back within 3 s
    // Counted from CloseGate, this ends at 1.0 + 1.95 = 2.95 s, just before the delay runs out.
    // The next wait ends at 3.55 s, which leaves 0.55 s for the swing back to 0.
    rt.runFor(1.95);
    EXPECT_NEAR(angle(*gate), 80, 0.5f);
    rt.runFor(0.6);
    EXPECT_NEAR(angle(*gate), 0, 0.5f);
}

class ControlsTest : public WorldTest {
protected:
    engine::VehicleController* bus = nullptr;
    BusControls* controls = nullptr;
    engine::Button *left = nullptr, *right = nullptr, *gas = nullptr, *brake = nullptr;

    // No frame runs between adding BusControls and filling in its fields, so its first step
    // already finds the vehicle and all four buttons.
    void SetUp() override {
        WorldTest::SetUp();
        auto& b = scene.createObject("bus");
        b.addComponent<engine::Rigidbody>().setMass(12000);
        bus = &b.addComponent<engine::VehicleController>();
        auto& panel = scene.createObject("controls");
        controls = &panel.addComponent<BusControls>();
        controls->vehicle = bus;
        auto button = [&](const char* name) { return &scene.createObject(name).addComponent<engine::Button>(); };
        left = button("left");
        right = button("right");
        gas = button("gas");
        brake = button("brake");
        controls->left = left;
        controls->right = right;
        controls->accelerate = gas;
        controls->brake = brake;
    }
    engine::Input& input() { return engine::Input::of(rt); }
};

TEST_F(ControlsTest, HeldButtonsAndKeysDriveTheBusAndHidingTheControlsLetsGo) {
    struct Case {
        const char* key;
        float steer, throttle, brake;
    } keys[] = {{"up", 0, 1, 0}, {"w", 0, 1, 0}, {"down", 0, 0, 1}, {"s", 0, 0, 1}, {"left", -1, 0, 0},
                {"a", -1, 0, 0}, {"right", 1, 0, 0}, {"d", 1, 0, 0}, {"space", 0, 0, 1}};
    for (const auto& k : keys) {
        input().pressKey(k.key);
        rt.step(1);
        EXPECT_FLOAT_EQ(bus->steerInput(), k.steer) << k.key;
        EXPECT_FLOAT_EQ(bus->throttleInput(), k.throttle) << k.key;
        EXPECT_FLOAT_EQ(bus->brakeInput(), k.brake) << k.key;
        // Released and stepped, so that the next key is tested alone.
        input().releaseKey(k.key);
        rt.step(1);
    }
    input().setAxis("Horizontal", 0.25f);
    // Pulling the stick back is the brake, by its size: -0.5 gives a brake input of 0.5.
    input().setAxis("Vertical", -0.5f);
    rt.step(1);
    EXPECT_FLOAT_EQ(bus->steerInput(), 0.25f);
    EXPECT_FLOAT_EQ(bus->brakeInput(), 0.5f);
    input().pressKey("right"); // a held key wins over the stick
    rt.step(1);
    EXPECT_FLOAT_EQ(bus->steerInput(), 1);
    input().releaseKey("right");
    // With both axes back at zero, the throttle that follows can come only from the held key.
    input().setAxis("Horizontal", 0);
    input().setAxis("Vertical", 0);
    input().pressKey("up");
    rt.step(1);
    controls->gameObject().setActive(false);
    // Checked before any step: hiding the controls must itself let go of the throttle. The second
    // check, a frame later with "up" still held, shows that the hidden controls do not press it
    // again.
    EXPECT_FLOAT_EQ(bus->throttleInput(), 0);
    rt.step(1);
    EXPECT_FLOAT_EQ(bus->throttleInput(), 0);
}

TEST_F(ControlsTest, ActionKeysFireOncePerPress) {
    int horn = 0, lights = 0, belt = 0;
    controls->onHorn.addListener([&] { ++horn; });
    controls->onHeadlights.addListener([&] { ++lights; });
    controls->onSeatBelt.addListener([&] { ++belt; });
    input().pressKey("h");
    // Thirty frames with the key held must still give a single horn event.
    rt.step(30);
    input().releaseKey("h");
    input().pressKey("l");
    input().pressKey("b");
    rt.step(2);
    EXPECT_EQ(horn, 1);
    EXPECT_EQ(lights, 1);
    EXPECT_EQ(belt, 1);
}

TEST_F(ControlsTest, EscapePausesWhileTimeRunsResumesOnThePausePanelAndLeavesAnAdAlone) {
    auto& panel = scene.createObject("pause panel");
    panel.setActive(false);
    controls->pausePanel = &panel;
    int pauses = 0, resumes = 0, horns = 0;
    // The listeners do the game's part, showing the panel and stopping time. The next Escape is
    // judged by that state, so without them a second press would not find a pause to resume.
    controls->onPause.addListener([&] {
        ++pauses;
        panel.setActive(true);
        rt.time().setTimeScale(0);
    });
    controls->onResume.addListener([&] {
        ++resumes;
        panel.setActive(false);
        rt.time().setTimeScale(1);
    });
    controls->onHorn.addListener([&] { ++horns; });
    // The step after the release makes the next tap of the same key count as a new press.
    auto tap = [&](const char* key) {
        input().pressKey(key);
        rt.step(1);
        input().releaseKey(key);
        rt.step(1);
    };
    // The counts are running totals, so a step in which Escape must do nothing repeats the numbers
    // of the step before.
    struct Step {
        const char* what;
        bool adUp;
        double timeScale; // before the key, while the panel is down
        int pauses, resumes;
    } steps[] = {
        {"driving: pause", false, 1, 1, 0},
        {"paused: resume", false, 1, 1, 1},
        {"a full-screen ad keeps Escape", true, 1, 1, 1},
        {"after the outcome time stands still: nothing to pause", false, 0, 1, 1},
        {"driving again: pause", false, 1, 2, 1},
    };
    for (const Step& step : steps) {
        // While the panel is up the time scale belongs to the pause listener: the second step runs
        // at 0, whatever its row says.
        if (!panel.activeSelf()) rt.time().setTimeScale(step.timeScale);
        engine::UiSystem::of(rt).setBlocked(step.adUp);
        tap("escape");
        EXPECT_EQ(pauses, step.pauses) << step.what;
        EXPECT_EQ(resumes, step.resumes) << step.what;
    }
    engine::UiSystem::of(rt).setBlocked(false);
    // The last step left the game paused, so this horn press must be ignored; the one after
    // resuming is the first to count.
    ASSERT_TRUE(panel.activeSelf());
    tap("h");
    EXPECT_EQ(horns, 0) << "no horn behind the pause panel";
    tap("escape");
    tap("h");
    EXPECT_EQ(horns, 1);
}

TEST(AnimatorFiles, PassengerClimbsWithRootMotionOnlyWhenAsked) {
    engine::Runtime rt;
    auto& scene = rt.createScene("stop");
    // The same triggers run both ways; only the height after the climb may differ, 0.6 with root
    // motion and 0 without.
    for (bool rootMotion : {true, false}) {
        auto& body = scene.createObject("passenger");
        body.setActive(false);
        auto& animator = body.addComponent<engine::Animator>();
        animator.controller = assetController("passenger.json");
        animator.applyRootMotion = rootMotion;
        body.setActive(true);
        animator.setTrigger("walk");
        rt.step(2);
        EXPECT_EQ(animator.currentState(), "walking");
        EXPECT_NEAR(body.transform().position().z, 0, 1e-4f); // the path walks it, not the animation
        animator.setTrigger("upbus");
        // Long enough for the climb to finish and pass on to "seated" without another trigger.
        rt.runFor(1.5);
        EXPECT_EQ(animator.currentState(), "seated");
        EXPECT_NEAR(body.transform().position().y, rootMotion ? 0.6f : 0.0f, 0.02f); // the step into the bus
        animator.setTrigger("downbus");
        rt.runFor(1.2);
        EXPECT_EQ(animator.currentState(), "standing");
        // The way down takes off the height the climb added, so both variants end on the ground.
        EXPECT_NEAR(body.transform().position().y, 0, 0.02f);
        rt.destroy(body);
        rt.step(1);
    }
}

} // namespace
} // namespace game::testing
