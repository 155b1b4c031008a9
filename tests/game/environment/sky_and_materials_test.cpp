/*
 * Loads the fixture environment under different play states and checks what its components make of
 * them: the sky, the bus paint, the cutscene copies of the bus and a randomly chosen prop. The
 * choices are global constants, set in the callback that EnvironmentScene runs before loading,
 * because the scene reads them as it comes up. The sky tests then run time forward, while the
 * paint and bus tests inspect the scene straight after loading. The prop test instead switches its
 * group off and on, since the draw happens on enabling.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/platform/render_settings.h"
#include "game/environment/RondomObjectEnable.h"
#include "game/environment/Skybox.h"
#include "tests/game/environment/environment_scene.h"

namespace game::testing {
namespace {

using EnvironmentLoad = ::testing::Test;

// Index 3 selects the day sky and index 4 the night sky; the rotation is read from the material
// that the render settings hold.
TEST_F(EnvironmentLoad, TheSkyOfTheChosenTimeOfDayTurnsByScaledTimeAndStandsStillWhilePaused) {
    struct Case {
        int environment;
        const char* sky;
    };
    for (const Case& c : {Case{3, "materials/sky_day.json"}, Case{4, "materials/sky_night.json"}}) {
        SCOPED_TRACE(c.environment);
        EnvironmentScene env([&] { constant::additiveSceneDayNightIndex = c.environment; });
        ASSERT_TRUE(env.loaded);
        env.rt.step(1);
        auto& sky = env.rt.service<engine::RenderSettings>().skybox;
        ASSERT_TRUE(sky);
        EXPECT_EQ(sky->path(), env.material(c.sky)->path());
        env.rt.runFor(2);
        // absolute: scaled seconds since start times 2.5 degrees, within one 0.02 s step
        double expected = env.rt.time().time() * 2.5;
        // Just over 2 s of game time gives just over 5 degrees; the tolerance is one step's turn,
        // 0.02 times 2.5 or 0.05 degrees, plus rounding.
        EXPECT_NEAR(sky->getFloat("_Rotation"), expected, 0.02 * 2.5 + 1e-4);
        env.rt.time().setTimeScale(0);
        // One frame runs before the reading, so the value compared after the pause was taken with
        // time already frozen.
        env.rt.step(1);
        float paused = sky->getFloat("_Rotation");
        env.rt.runFor(3);
        EXPECT_FLOAT_EQ(sky->getFloat("_Rotation"), paused);
        env.rt.time().setTimeScale(1);
        env.rt.runFor(1);
        // One second adds 2.5 degrees to the paused value. The 3 s of pause must add nothing,
        // otherwise the sky would jump by another 7.5.
        EXPECT_NEAR(sky->getFloat("_Rotation"), paused + 2.5f, 0.06);
    }
}

TEST_F(EnvironmentLoad, ASkyWithoutAMaterialForItsIndexKeepsItsPresetOneAndStillTurnsAndWithNoneDoesNothing) {
    EnvironmentScene env([] { constant::additiveSceneDayNightIndex = 5; });
    ASSERT_TRUE(env.loaded);
    auto& skybox = *env.object("Sky").getComponent<Skybox>();
    auto preset = env.material("materials/sky_preset.json");
    // Assigned before the test runs any frame; index 5 matches neither the day nor the night sky,
    // so this material has to survive.
    skybox.currentMaterial = preset;
    auto& settings = env.rt.service<engine::RenderSettings>();
    env.rt.runFor(1);
    EXPECT_EQ(settings.skybox, preset);
    // One second turns it by about 2.5 degrees, so 2 is a safe lower bound.
    EXPECT_GT(preset->getFloat("_Rotation"), 2.0f);

    EnvironmentScene bare;
    auto& none = *bare.object("Sky").getComponent<Skybox>();
    // Both materials and the setting are cleared before time runs, so the second below checks that
    // the component copes with null and puts nothing in the settings.
    none.daySkybox = none.nightskybox = nullptr;
    bare.rt.service<engine::RenderSettings>().skybox = nullptr;
    bare.rt.runFor(1);
    EXPECT_FALSE(bare.rt.service<engine::RenderSettings>().skybox);
}

// The variant's values are copied into the shared paint material, so the test compares colour and
// glossiness rather than the material itself. Index 7 shows that anything but 3 falls to the night
// variants.
TEST_F(EnvironmentLoad, TheBusPaintTakesTheVariantOfTheColourIdDayOnlyForIndexThree) {
    struct Case {
        int environment;
        int colour;
        const char* variant;
    };
    for (const Case& c : {Case{3, 0, "materials/paint_day_red.json"}, Case{3, 1, "materials/paint_day_blue.json"},
                          Case{4, 1, "materials/paint_night_blue.json"}, Case{7, 0, "materials/paint_night_red.json"}}) {
        SCOPED_TRACE(std::to_string(c.environment) + " colour " + std::to_string(c.colour));
        EnvironmentScene env([&] {
            constant::additiveSceneDayNightIndex = c.environment;
            constant::selectedtexurecolor = c.colour;
        });
        ASSERT_TRUE(env.loaded);
        // This works because the library hands back the shared paint the scene has already
        // changed; a fresh load would show the values from the file.
        auto paint = env.material("materials/paint.json");
        auto variant = env.material(c.variant);
        EXPECT_EQ(paint->color(), variant->color());
        EXPECT_FLOAT_EQ(paint->getFloat("_Glossiness"), variant->getFloat("_Glossiness"));
    }
}

TEST_F(EnvironmentLoad, AColourIdWithoutAVariantLeavesThePaintAndSaysSo) {
    // The environment index keeps its starting value, which counts as day, as the message checked
    // below shows.
    EnvironmentScene env([] { constant::selectedtexurecolor = 4; });
    ASSERT_TRUE(env.loaded);
    // This grey is the paint's own colour, so the failed lookup has not overwritten it.
    EXPECT_EQ(env.material("materials/paint.json")->color(), (engine::Color{0.8f, 0.8f, 0.8f, 1}));
    EXPECT_TRUE(env.console.contains("ChangeMaterialTexture on Paint: entry 0 has no day material for colour 4"));
}

// A bus may own several copies: bus 1 shows both Copy1a and Copy1b. The World object must stay
// active whichever bus is chosen.
TEST_F(EnvironmentLoad, TheCutSceneCopiesOfTheChosenBusAloneAreShownAndEntryZeroIsLeftAloneOtherwise) {
    struct Case {
        int bus;
        std::vector<bool> shown; // Copy0, Copy1a, Copy1b, Copy2, Copy3
    };
    for (const Case& c : {Case{0, {true, false, false, false, false}}, Case{2, {false, false, false, true, false}},
                          Case{1, {false, true, true, false, false}}, Case{3, {false, false, false, false, true}}}) {
        SCOPED_TRACE(c.bus);
        EnvironmentScene env([&] { constant::currentPlayer = c.bus; });
        ASSERT_TRUE(env.loaded);
        std::vector<bool> shown;
        // The names must keep the order of Case::shown, since the two vectors are compared
        // position by position.
        for (const char* name : {"Copy0", "Copy1a", "Copy1b", "Copy2", "Copy3"}) shown.push_back(env.object(name).activeSelf());
        EXPECT_EQ(shown, c.shown);
        EXPECT_TRUE(env.object("World").activeSelf());
    }
}

TEST_F(EnvironmentLoad, TheRandomGroupShowsOneObjectAndDrawsAgainEachTimeItIsSwitchedOn) {
    EnvironmentScene env;
    ASSERT_TRUE(env.loaded);
    engine::GameObject& props = env.object("Props");
    std::set<std::string> seen;
    for (int round = 0; round < 40; ++round) {
        // Switching off and on triggers a new draw; the object shown in the round before must be
        // hidden again, or more than one would be counted.
        props.setActive(false);
        props.setActive(true);
        int shown = 0;
        for (const char* name : {"Kiosk", "Bench", "Tree"})
            if (env.object(std::string("Props/") + name).activeSelf()) {
                ++shown;
                seen.insert(name);
            }
        // the empty entry can be drawn too: then nothing shows
        EXPECT_LE(shown, 1);
    }
    // If the three props and the empty entry are equally likely, a given prop stays unseen for 40
    // rounds with a chance of 0.75 to the power 40, about 1 in 100,000.
    EXPECT_EQ(seen.size(), 3u);

    auto& group = *props.getComponent<RondomObjectEnable>();
    // With one entry left the outcome no longer depends on the draw, so the kiosk must show in
    // each round.
    group.randomObject.resize(1); // the kiosk alone
    for (int round = 0; round < 5; ++round) {
        props.setActive(false);
        props.setActive(true);
        EXPECT_TRUE(env.object("Props/Kiosk").activeSelf());
    }
    // The kiosk is still showing from the last round. An empty list must neither fail on the draw
    // nor hide it.
    group.randomObject.clear();
    props.setActive(false);
    props.setActive(true);
    EXPECT_TRUE(env.object("Props/Kiosk").activeSelf()) << "an empty group switches nothing";
}

} // namespace
} // namespace game::testing
