/*
 * Steps Animator components through small state machines written as JSON and checks the state they
 * are in after an exact number of frames. parseAnimatorController turns the text into a
 * controller, the fixture gives it to an animator in a scene, and rt.step() then works through
 * triggers, conditions, state ends, root motion and events. The counts rest on frames of 1/60 s: a
 * state of 0.5 s ends 30 frames after the one that entered it. Tests without the fixture cover
 * broken files and loading a controller as an asset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/anim_components.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/scene_io/asset_library.h"
#include "tests/engine/prefs/temp_folder.h"

namespace engine {
namespace {

// A door and a passenger, the two set-ups the game's models use.
const char* kDoor = R"({
  "entry": "closed",
  "parameters": [ {"name": "open", "type": "trigger"}, {"name": "close", "type": "trigger"} ],
  "states": [ {"name": "closed"}, {"name": "opening", "duration": 0.5}, {"name": "open"},
              {"name": "closing", "duration": 0.5} ],
  "transitions": [ {"from": "closed", "to": "opening", "trigger": "open"},
                   {"from": "opening", "to": "open", "atEnd": true},
                   {"from": "open", "to": "closing", "trigger": "close"},
                   {"from": "closing", "to": "closed", "atEnd": true} ] })";

// Walking has a velocity and no duration, so it moves the body for as long as the state lasts; the
// climbs have a total displacement, which is only accepted with a duration. Walking turns to
// stopped on a condition, without a trigger, and the default speed of 1 keeps that from happening
// until a test lowers it below 0.1.
const char* kPassenger = R"({
  "entry": "idle",
  "parameters": [ {"name": "walk", "type": "trigger"}, {"name": "upbus", "type": "trigger"},
                  {"name": "downbus", "type": "trigger"}, {"name": "speed", "type": "float", "default": 1} ],
  "states": [ {"name": "idle"},
              {"name": "walking", "rootMotion": {"velocity": [0, 0, 1.5]}},
              {"name": "climbUp", "duration": 1.0, "rootMotion": {"displacement": [0, 0.6, 0.9]},
               "events": [ {"time": 0.5, "function": "PassengerOn"} ]},
              {"name": "seated"},
              {"name": "climbDown", "duration": 0.75, "rootMotion": {"displacement": [0, -0.6, 0.6]}},
              {"name": "stopped"} ],
  "transitions": [ {"from": "*", "to": "walking", "trigger": "walk"},
                   {"from": "walking", "to": "climbUp", "trigger": "upbus"},
                   {"from": "climbUp", "to": "seated", "atEnd": true},
                   {"from": "seated", "to": "climbDown", "trigger": "downbus"},
                   {"from": "climbDown", "to": "idle", "atEnd": true},
                   {"from": "walking", "to": "stopped", "conditions": [ {"param": "speed", "less": 0.1} ]} ] })";

std::shared_ptr<AnimatorController> controller(const char* json) {
    std::string error;
    auto c = parseAnimatorController(json, "test", error);
    // EXPECT, since the bare return inside ASSERT does not compile in a function that returns a
    // value. A text that fails to parse is recorded here and null goes back to the caller.
    EXPECT_TRUE(c) << error;
    return c;
}

struct AnimFixture : ::testing::Test {
    Runtime rt;
    // Has to stay below rt: members are initialized in the order they are declared, and this one
    // is made by rt.
    Scene& scene = rt.createScene("anim");

    Animator& animated(const char* json, const char* name = "body") {
        auto& o = scene.createObject(name);
        // The object is off while it is put together, so the animator wakes with its controller
        // already set. Tests can then read the entry state before the first frame.
        o.setActive(false);
        auto& a = o.addComponent<Animator>();
        a.controller = controller(json);
        o.setActive(true);
        return a;
    }
};

TEST_F(AnimFixture, DoorOpensOnTriggerAndSettlesAtTheEndOfTheOpeningState) {
    auto& door = animated(kDoor);
    std::vector<std::string> entered;
    // Added when "closed" is already the current state, so the list of entered states begins with
    // "opening".
    door.addStateEnterListener([&](const std::string& s) { entered.push_back(s); });
    EXPECT_EQ(door.currentState(), "closed");
    rt.step(10);
    EXPECT_EQ(door.currentState(), "closed");

    door.setTrigger("open");
    rt.step(1); // seen in the same frame it was set
    EXPECT_EQ(door.currentState(), "opening");
    // Taking the transition uses the trigger up.
    EXPECT_FALSE(door.isTriggerSet("open"));
    rt.step(29);
    EXPECT_EQ(door.currentState(), "opening");
    rt.step(1); // 30 frames of 1/60 s make the 0.5 s
    EXPECT_EQ(door.currentState(), "open");

    door.setTrigger("close");
    // One frame to take the trigger and 30 for the 0.5 s of closing make 31; the last is to spare.
    rt.step(32);
    EXPECT_EQ(door.currentState(), "closed");
    EXPECT_EQ(entered, (std::vector<std::string>{"opening", "open", "closing", "closed"}));
}

TEST_F(AnimFixture, TriggersWaitForAStateThatUsesThemAndResetClearsThem) {
    auto& door = animated(kDoor);
    door.setTrigger("close"); // nothing leaves "closed" on close: it stays set
    rt.step(5);
    EXPECT_EQ(door.currentState(), "closed");
    EXPECT_TRUE(door.isTriggerSet("close"));
    door.setTrigger("open");
    // One frame to enter opening and 30 to finish it. The waiting close does not carry the door on
    // within that last frame: it is still "open" here and moves in the next one.
    rt.step(31);
    EXPECT_EQ(door.currentState(), "open");
    rt.step(1); // the old close now fires
    EXPECT_EQ(door.currentState(), "closing");

    auto& other = animated(kDoor, "door2");
    other.setTrigger("open");
    other.resetTrigger("open");
    rt.step(5);
    EXPECT_EQ(other.currentState(), "closed");
}

TEST_F(AnimFixture, TimeScaleZeroHoldsTheStateMachine) {
    auto& door = animated(kDoor);
    door.setTrigger("open");
    rt.step(1);
    rt.time().setTimeScale(0);
    // Opening was entered in the frame before, and these 120 frames add nothing to its time. It
    // still needs its full 30 frames once the scale is back at 1.
    rt.step(120);
    EXPECT_EQ(door.currentState(), "opening");
    rt.time().setTimeScale(1);
    rt.step(30);
    EXPECT_EQ(door.currentState(), "open");
}

TEST_F(AnimFixture, RootMotionMovesTheBodyInItsOwnFrameOnlyWhenApplied) {
    struct Case {
        bool apply;
        // The climb's displacement (0, 0.6, 0.9) turned by yaw 90 becomes 0.9 along world X: 10 +
        // 0.9 = 10.9, with the height of 0.6 unchanged.
        Vec3 expected;
    } cases[] = {
        // facing +X (yaw 90): the body's forward is world +X
        {true, Vec3(10.9f, 0.6f, 0)},
        {false, Vec3(10, 0, 0)},
    };
    for (auto& c : cases) {
        Runtime rt2;
        auto& o = rt2.createScene("s").createObject("passenger");
        o.transform().setPosition({10, 0, 0});
        o.transform().setEulerAngles({0, 90, 0});
        auto& a = o.addComponent<Animator>();
        a.controller = controller(kPassenger);
        a.applyRootMotion = c.apply;
        a.setTrigger("walk");
        rt2.step(1);
        ASSERT_EQ(a.currentState(), "walking");
        a.setTrigger("upbus");
        rt2.step(1);
        ASSERT_EQ(a.currentState(), "climbUp");
        // the walk moved it 1.5/60 forward in its one frame; take that off to see the climb alone
        Vec3 walked = o.transform().position();
        rt2.step(120); // well past the climb: the displacement stops with the state
        EXPECT_EQ(a.currentState(), "seated");
        // Adding the start position back lets both rows be compared as positions, with the walk
        // already taken out.
        Vec3 climb = o.transform().position() - walked + Vec3(10, 0, 0);
        EXPECT_NEAR(climb.x, c.expected.x, 1e-4) << c.apply;
        EXPECT_NEAR(climb.y, c.expected.y, 1e-4) << c.apply;
        EXPECT_NEAR(climb.z, c.expected.z, 1e-4) << c.apply;
        if (c.apply) {
            EXPECT_NEAR(walked.x, 10 + 1.5f / 60, 1e-4);
        } else {
            // With root motion off nothing may move the body, so this is compared exactly, without
            // a tolerance.
            EXPECT_EQ(walked, Vec3(10, 0, 0));
        }
    }
}

TEST_F(AnimFixture, ConditionsOnParametersAndAnyStateTransitions) {
    auto& a = animated(kPassenger);
    EXPECT_FLOAT_EQ(a.getFloat("speed"), 1);
    a.setTrigger("walk");
    rt.step(3);
    EXPECT_EQ(a.currentState(), "walking");
    // Below the 0.1 of the transition from walking to stopped, which needs no trigger.
    a.setFloat("speed", 0.05f);
    rt.step(1);
    EXPECT_EQ(a.currentState(), "stopped");
    a.setTrigger("walk"); // from any state
    rt.step(1);
    EXPECT_EQ(a.currentState(), "walking"); // speed is still low, so next frame it stops again
    rt.step(1);
    EXPECT_EQ(a.currentState(), "stopped");
}

TEST_F(AnimFixture, RebindReturnsToTheEntryStateWithDefaults) {
    auto& a = animated(kPassenger);
    a.setTrigger("walk");
    a.setFloat("speed", 3);
    rt.step(1);
    a.setTrigger("upbus");
    // Ten frames are about 0.17 s of a climb of 1 s, so the rebind below comes in the middle of a
    // state.
    rt.step(10);
    ASSERT_EQ(a.currentState(), "climbUp");
    // No transition leaves climbUp on downbus, so the trigger would stay set if rebind did not
    // clear it. The checks follow without a frame between: rebind works at once.
    a.setTrigger("downbus");
    a.rebind();
    EXPECT_EQ(a.currentState(), "idle");
    EXPECT_DOUBLE_EQ(a.stateTime(), 0);
    EXPECT_FLOAT_EQ(a.getFloat("speed"), 1);
    EXPECT_FALSE(a.isTriggerSet("downbus"));
}

// Stands in for the game's component that listens to the models' animation events.
struct EventCounter : Component {
    int passengerOn = 0;
    void PassengerOn() { ++passengerOn; }
    // Has to match the "function" of the climbUp event in kPassenger, since the event knows the
    // method only by this name.
    static void reflect(Reflector<EventCounter>& r) { r.method("PassengerOn", &EventCounter::PassengerOn); }
};

TEST_F(AnimFixture, StateEventsCallMethodsOfTheObjectOnceAtTheirTime) {
    ComponentRegistry::instance().add<EventCounter>("AnimTestEventCounter");
    auto& o = scene.createObject("passenger");
    auto& counter = o.addComponent<EventCounter>();
    auto& a = o.addComponent<Animator>();
    a.controller = controller(kPassenger);
    std::vector<std::string> heard;
    a.addEventListener([&](const std::string& f) { heard.push_back(f); });
    a.setTrigger("walk");
    rt.step(1);
    a.setTrigger("upbus");
    rt.step(1);
    // The frame before entered the climb, so this is 29/60 s, just short of the event at 0.5 s.
    // The 60 frames further down run past the end of the climb and show that leaving the state
    // does not fire it again.
    rt.step(29);
    EXPECT_EQ(counter.passengerOn, 0);
    rt.step(1); // 0.5 s into the climb
    EXPECT_EQ(counter.passengerOn, 1);
    rt.step(60);
    EXPECT_EQ(counter.passengerOn, 1);
    EXPECT_EQ(heard, std::vector<std::string>{"PassengerOn"});
}

TEST_F(AnimFixture, UnknownParametersAndMissingControllerAreHarmless) {
    ConsoleCapture console;
    auto& door = animated(kDoor);
    // kDoor has no "walk". It is set twice while the console count below is 1: the warning is
    // given once, not per call. "body" in it is the default name from animated().
    door.setTrigger("walk");
    door.setTrigger("walk");
    rt.step(2);
    EXPECT_EQ(door.currentState(), "closed");
    EXPECT_EQ(console.count("Animator on body: parameter \"walk\" does not exist"), 1);

    // Without a controller there is no entry state, so the current state stays an empty text.
    auto& bare = scene.createObject("bare").addComponent<Animator>();
    bare.setTrigger("open");
    bare.rebind();
    rt.step(2);
    EXPECT_EQ(bare.currentState(), "");
}

TEST(AnimatorController, BrokenFilesNameTheFault) {
    struct Case {
        const char* json;
        const char* fault;
    } cases[] = {
        {"{", "test"},
        {R"({"entry": "a", "states": []})", "no states"},
        {R"({"entry": "b", "states": [{"name": "a"}]})", "entry state \"b\""},
        {R"({"entry": "a", "states": [{"name": "a"}, {"name": "a"}]})", "defined twice"},
        {R"({"entry": "a", "states": [{"name": "a"}], "transitions": [{"from": "a", "to": "z"}]})", "unknown state"},
        {R"({"entry": "a", "states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a", "trigger": "go"}]})",
         "not a trigger"},
        {R"({"entry": "a", "states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a", "atEnd": true}]})",
         "without a duration"},
        {R"({"entry": "a", "states": [{"name": "a", "rootMotion": {"displacement": [0, 1, 0]}}]})", "no duration"},
        {R"({"entry": "a", "states": [{"name": "a", "duration": -1}]})", "not positive"},
        {R"({"entry": "a", "parameters": [{"name": "p", "type": "colour"}], "states": [{"name": "a"}]})",
         "unknown parameter type"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseAnimatorController(c.json, "test", error)) << c.json;
        // Only parts of the message are compared: the fixed start with the name passed in, and the
        // fault of the row. For "{", which is not JSON, the fault is "test", already in that
        // start, so nothing more is asked of the parser's own wording.
        EXPECT_NE(error.find("broken animator controller test"), std::string::npos) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
}

TEST(AnimRegistration, SceneNamesAndControllerFiles) {
    registerAnimComponents();
    const ComponentType* type = ComponentRegistry::instance().find("Animator");
    ASSERT_TRUE(type);
    EXPECT_TRUE(type->field("applyRootMotion"));
    // The same kind is passed to load() below; it ties the field in a scene to the loader of
    // controller files.
    EXPECT_EQ(type->field("controller")->type->assetKind, "controller");
    EXPECT_TRUE(type->method("SetTrigger"));

    test::TempFolder dir;
    test::writeBytes(dir.path() / "door.json", kDoor);
    std::string error;
    Runtime rt;
    // The cast gives null if the library returns nothing or another type of asset, and the ASSERT
    // stops there with the loader's error.
    auto c = std::dynamic_pointer_cast<AnimatorController>(rt.service<AssetLibrary>().load("controller", dir.path(), "door.json", error));
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->entry, "closed");
    EXPECT_EQ(c->states.size(), 4u);
}

} // namespace
} // namespace engine

namespace engine {
namespace {

// Sets a trigger on its object's animator as it is enabled, before that animator (listed after
// it) has woken, as a passenger's walker does on its first activation.
class TriggerOnEnable : public Component {
public:
    void onEnable() override {
        if (auto* a = gameObject().getComponent<Animator>()) a->setTrigger("open");
    }
};

TEST_F(AnimFixture, ATriggerSetBeforeTheAnimatorWokeIsKept) {
    auto& o = scene.createObject("door");
    // Off while it is built, so that both components are enabled by the one setActive(true). The
    // order of the two addComponent calls matters: with the animator first, it would already be
    // awake when the trigger is set.
    o.setActive(false);
    o.addComponent<TriggerOnEnable>();
    auto& door = o.addComponent<Animator>();
    door.controller = controller(kDoor);
    o.setActive(true);
    // Two frames are well inside the 0.5 s of opening. Had waking cleared the trigger, the door
    // would still be "closed".
    rt.step(2);
    EXPECT_EQ(door.currentState(), "opening");
}

} // namespace
} // namespace engine
