/*
 * Checks what a vehicle's lamps show by stepping the world and reading the colour and emission of
 * its lens shapes. The fixture builds a car with one lens of each kind and leaves it inactive; a
 * test then wires what tells the lamps about braking, a path or a pedal-driven vehicle, and
 * switches the car on. Day or night comes from a shared index that is set before the car wakes.
 * The last test needs no fixture: it loads the vehicle prefabs from the assets and checks that
 * their references are filled in.
 */
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/graphics/shape.h"
#include "engine/scene_io/scene_files.h"
#include "engine/vehicle/path_follower.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/state/numbering.h"
#include "game/world/VehicleLamps.h"
#include "tests/game/register_everything.h"
#include "tests/game/world/world_rig.h"

namespace game::testing {
namespace {

// Tail and brake lenses share this colour, so their glows can be compared directly.
const engine::Color kTail{1.0f, 0.16f, 0.12f, 1};
const engine::Color kHead{1.0f, 0.96f, 0.85f, 1};
const engine::Color kGlass{0.13f, 0.19f, 0.23f, 1};

// What a lens shows in the dark: its colour's brightness times its glow.
float glowOf(const engine::Shape& s) {
    // Weighs the channels as the eye does, green most. kTail gives 0.299 + 0.094 + 0.014, about
    // 0.407, at emission 1 and half that at 0.5.
    return (0.299f * s.color.r + 0.587f * s.color.g + 0.114f * s.color.b) * s.emission;
}
// The value glowOf() reaches at emission 1, about 0.407 for kTail and 0.959 for kHead. The weights
// must stay the same in both functions, as tests expect the results to be equal.
float fullGlow(const engine::Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// A vehicle with one lens of each kind, carried along a straight path or driven by pedals.
class VehicleLampsTest : public WorldTest {
protected:
    // Lenses start at full emission, so a dark one later on is the work of VehicleLamps and not of
    // the setup.
    engine::Shape& lens(engine::GameObject& parent, const char* name, const engine::Color& color) {
        auto& o = scene.createObject(name);
        o.transform().setParent(&parent.transform(), false);
        auto& s = o.addComponent<engine::Shape>();
        s.color = color;
        s.emission = 1;
        return s;
    }
    // Switches the car off before adding the component, so that it wakes only when the caller has
    // wired its path or vehicle and calls setActive(true). The empty tail entry makes every test
    // here also run over an unfilled slot.
    VehicleLamps& lamps(engine::GameObject& car) {
        head = &lens(car, "Head", kHead);
        tail = &lens(car, "Tail", kTail);
        brake = &lens(car, "Brake", kTail);
        window = &lens(car, "Window", kGlass);
        window->emission = 0;
        car.setActive(false);
        auto& l = car.addComponent<VehicleLamps>();
        l.headLamps = {head};
        l.tailLamps = {tail, nullptr};
        l.brakeLamps = {brake};
        l.cabinLights = {window};
        return l;
    }

    // Overwritten by each call of lamps(); they belong to the car built last and are dead once it
    // is destroyed.
    engine::Shape* head = nullptr;
    engine::Shape* tail = nullptr;
    engine::Shape* brake = nullptr;
    engine::Shape* window = nullptr;
};

// Braking has to look the same by day and by night, while the resting tail lamp differs between
// the two.
TEST_F(VehicleLampsTest, TailLampsGlowAtNightAndBrakeLampsOutshineThemWhenTheCarIsHeldUp) {
    enum Motion { kMoving, kHeldUp, kAtPathEnd };
    struct Case {
        const char* name;
        bool night;
        Motion motion;
        bool braking, headOn;
    } cases[] = {
        {"day, driving", false, kMoving, false, false},
        {"day, held up by the bus", false, kHeldUp, true, false},
        {"night, driving", true, kMoving, false, true},
        {"night, held up by the bus", true, kHeldUp, true, true},
        {"night, stopped at the end of its path", true, kAtPathEnd, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        constant::additiveSceneDayNightIndex = c.night ? kNightEnvironment : kDayEnvironment;
        auto& car = scene.createObject("car");
        auto& l = lamps(car);
        auto& path = car.addComponent<engine::PathFollower>();
        path.positions = {{0, 0, 0}, {0, 0, 30}};
        // The high speed uses up the 30 long path within the three frames stepped below; at 5 the
        // car is still on its way then.
        path.speed = c.motion == kAtPathEnd ? 600.0f : 5.0f;
        l.path = &path;
        car.setActive(true);
        rt.step(2);
        // Paused only after it has been driving, so the lamps must notice the change, and the next
        // step gives them a frame to do so.
        if (c.motion == kHeldUp) path.pause();
        rt.step(1);

        EXPECT_EQ(l.night(), c.night);
        EXPECT_EQ(l.braking(), c.braking);
        EXPECT_EQ(l.headLampsOn(), c.headOn);
        // With kTail at about 0.407, a dark brake lamp stays below 0.203, and a night tail lamp
        // lies between 0.122 and 0.325, clear of both dark and full.
        if (c.braking) {
            EXPECT_FLOAT_EQ(glowOf(*tail), fullGlow(kTail)) << "a braking tail lamp shines at its full colour";
            EXPECT_FLOAT_EQ(glowOf(*brake), fullGlow(kTail));
        } else {
            EXPECT_LT(glowOf(*brake), 0.5f * fullGlow(kTail)) << "the brake lamp is dark";
            if (c.night) {
                EXPECT_GT(glowOf(*tail), 0.3f * fullGlow(kTail)) << "the tail lamp glows at night";
                EXPECT_LT(glowOf(*tail), 0.8f * fullGlow(kTail)) << "and braking would brighten it";
            } else {
                EXPECT_LT(tail->emission, 0.5f) << "by day the tail lamp is a lens the sun lights";
            }
        }
        if (c.headOn) EXPECT_FLOAT_EQ(glowOf(*head), fullGlow(kHead));
        else EXPECT_LT(glowOf(*head), 0.5f * fullGlow(kHead));
        // the windows show the lit cabin at night and their own glass by day
        EXPECT_EQ(window->color, c.night ? l.cabinColor : kGlass);
        EXPECT_EQ(window->emission, c.night ? 1.0f : 0.0f);

        if (c.motion == kHeldUp) {
            // Braking must also end: lamps that merely latched on would pass every check above.
            path.resume();
            rt.step(1);
            EXPECT_FALSE(l.braking()) << "released, it drives on with its brake lamps dark";
            EXPECT_LT(glowOf(*brake), 0.5f * fullGlow(kTail));
        }
        rt.destroy(car);
        rt.step(1);
    }
}

// Runs at night throughout, so head lamps that are off in the first two steps show that darkness
// alone does not light them on the bus.
TEST_F(VehicleLampsTest, TheBusBrakesWithItsPedalAndLightsItsHeadLampsWithItsSwitch) {
    constant::additiveSceneDayNightIndex = kNightEnvironment;
    auto& bus = scene.createObject("bus");
    auto& l = lamps(bus);
    auto& vehicle = bus.addComponent<engine::VehicleController>();
    auto& switched = scene.createObject("Headlights");
    switched.transform().setParent(&bus.transform(), false);
    // Whether this child is active is the switch: the loop below turns it on and off and expects
    // the head lamps to follow.
    switched.setActive(false);
    l.vehicle = &vehicle;
    l.headlights = &switched;
    bus.setActive(true);
    struct Step {
        const char* name;
        float throttle, brake;
        bool lightsOn;
        bool braking;
    } steps[] = {
        {"coasting, lights off", 0, 0, false, false},
        {"braking", 0, 1, false, true},
        {"accelerating, lights on", 1, 0, true, false},
        {"a touch of brake", 0, 0.2f, true, true},
    };
    // Holds the tail glow of the latest step without braking. The steps rely on their order: one
    // that does not brake must come first, or the comparison would be with -1 and always hold.
    float coasting = -1;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        vehicle.setInputs(0, s.throttle, s.brake);
        switched.setActive(s.lightsOn);
        // Inputs and switch are set before the step, so the lamps can act on both in the same
        // frame.
        rt.step(1);
        EXPECT_EQ(l.braking(), s.braking);
        EXPECT_EQ(l.headLampsOn(), s.lightsOn) << "the player's switch, not the night, lights the head lamps";
        if (!s.braking) coasting = glowOf(*tail);
        else EXPECT_GT(glowOf(*tail), coasting * 1.5f) << "brake lights are brighter than tail lights";
    }
}

// Every vehicle prefab wires its lenses and what tells its lamps that it brakes.
TEST(VehiclePrefabLamps, EveryVehicleHasHeadTailAndBrakeLampsWired) {
    // Component types have to be known before a prefab that names them can be built.
    registerEverything();
    engine::Console::setEcho(false);
    struct Case {
        std::string file;
        const char* reads; // "vehicle", "path" or "" (a model, which never brakes)
    };
    // Two traffic prefabs, then a drivable bus and its model for each of six buses: 14 files in
    // all.
    std::vector<Case> cases = {{"prefabs/world/traffic_car.json", "path"}, {"prefabs/world/opponent_bus.json", "path"}};
    for (int n = 1; n <= 6; ++n) {
        cases.push_back({"prefabs/buses/bus_" + std::to_string(n) + ".json", "vehicle"});
        cases.push_back({"prefabs/buses/bus_" + std::to_string(n) + "_model.json", ""});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A runtime for each file, so nothing from one prefab can be found in the next.
        engine::Runtime rt;
        rt.createScene("prefab");
        auto& files = engine::SceneFiles::install(rt, COACHLINE_SOURCE_DIR "/assets");
        engine::GameObject* root = files.instantiatePrefab(c.file);
        ASSERT_NE(root, nullptr);
        auto lamps = root->getComponentsInChildren<VehicleLamps>(true);
        // A failed assertion leaves the whole test, so the files after a broken one are not looked
        // at.
        ASSERT_EQ(lamps.size(), 1u);
        const VehicleLamps& l = *lamps.front();
        // True only for exactly count lenses, each one set and none drawn for the map alone.
        auto wired = [](const std::vector<engine::Ref<engine::Shape>>& lenses, size_t count) {
            if (lenses.size() != count) return false;
            for (const auto& s : lenses)
                if (!s || s->mapOnly) return false;
            return true;
        };
        EXPECT_TRUE(wired(l.headLamps, 2));
        EXPECT_TRUE(wired(l.tailLamps, 2));
        EXPECT_TRUE(wired(l.brakeLamps, 1));
        // Goes by the file path, so the opponent's bus and the models count as buses too; the
        // traffic car is the one file whose cabin list must be empty.
        bool bus = c.file.find("bus") != std::string::npos;
        EXPECT_EQ(!l.cabinLights.empty(), bus) << "a bus's cabin is lit at night";
        for (const auto& glass : l.cabinLights)
            EXPECT_TRUE(glass && glass->gameObject().name().find("Window") != std::string::npos) << "not a windscreen";
        // At most one source may be wired: a model must have neither, and a vehicle with both
        // would leave two answers to whether it brakes.
        EXPECT_EQ(static_cast<bool>(l.vehicle), std::string(c.reads) == "vehicle");
        EXPECT_EQ(static_cast<bool>(l.path), std::string(c.reads) == "path");
        EXPECT_EQ(static_cast<bool>(l.headlights), std::string(c.reads) == "vehicle") << "the bus's own switch";
    }
}

} // namespace
} // namespace game::testing
