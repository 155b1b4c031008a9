#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/prefs/pref_store.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/world/Speedometer.h"
#include "tests/engine/vehicle/bus_fixture.h"

namespace {

using game::Speedometer;

TEST(Speedometer, ReadsWholeUnitsOfTheSpeedEitherWay) {
    struct Case {
        float kmh;
        bool mph;
        int shown;
    } cases[] = {
        {0, false, 0},     {49.6f, false, 50},  {-12.2f, false, 12}, // reversing reads as its speed
        {100, true, 62},   {-16.1f, true, 10},  {std::numeric_limits<float>::quiet_NaN(), false, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Speedometer::reading(c.kmh, c.mph), c.shown) << c.kmh << (c.mph ? " mph" : " km/h");
}

// The readout follows the bus as it drives off; the unit is the stored one, and a tap switches it
// and keeps the choice; a value the game never writes reads as km/h.
TEST(Speedometer, FollowsTheBusInTheStoredUnitAndATapSwitchesAndStoresIt) {
    coachline_test::BusWorld w;
    engine::Prefs::use(w.rt, engine::PrefStore::inMemory());
    engine::Prefs::setInt(Speedometer::unitKey, 7);
    engine::GameObject& hud = w.scene.createObject("speedometer");
    hud.setActive(false); // woken once its texts are wired, as a scene file does
    auto& speed = w.scene.createObject("value").addComponent<engine::Text>();
    auto& unit = w.scene.createObject("unit").addComponent<engine::Text>();
    auto& meter = hud.addComponent<Speedometer>();
    meter.speedTxt = &speed;
    meter.unitTxt = &unit;
    meter.vehicle = w.vehicle;
    hud.setActive(true);
    w.rt.step(1);
    EXPECT_EQ(unit.text(), "km/h");
    EXPECT_EQ(speed.text(), "0");

    w.vehicle->setInputs(0, 1, 0);
    w.rt.runFor(4);
    int kmh = std::stoi(speed.text());
    EXPECT_EQ(kmh, Speedometer::reading(w.vehicle->speedKmh(), false));
    EXPECT_GT(kmh, 20);

    meter.toggleUnit();
    EXPECT_EQ(engine::Prefs::getInt(Speedometer::unitKey), 1);
    EXPECT_EQ(unit.text(), "mph");
    w.rt.step(1);
    EXPECT_EQ(std::stoi(speed.text()), Speedometer::reading(w.vehicle->speedKmh(), true));
    EXPECT_LT(std::stoi(speed.text()), kmh);

    // shown again on the next level: still in mph
    hud.setActive(false);
    hud.setActive(true);
    EXPECT_EQ(unit.text(), "mph");
    meter.toggleUnit();
    EXPECT_EQ(engine::Prefs::getInt(Speedometer::unitKey), 0);
    EXPECT_EQ(unit.text(), "km/h");
}

} // namespace
