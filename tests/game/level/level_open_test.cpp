/*
 * Checks what opening the gameplay scene puts on screen: the environment, the level, the bus, the
 * reset panels and the headlight button. The tests write the chosen mode, level and bus into the
 * play state, load the scene, run a frame or more and compare the scene's objects with the choice.
 * Racing draws its environment at random, so there the draw itself is tested over many loads.
 */
#include "gameplay_fixture.h"

#include "engine/ui/image.h"
#include "game/state/GameManager.h"
#include "game/world/PlayerController.h"

namespace game::testing {
namespace {

using LevelOpenTest = GameplayTest;

TEST_F(LevelOpenTest, RacingDrawsDayOrNightAndTheHeadlightButtonFollowsTheDraw) {
    int nights = 0;
    // An even draw gives 20 nights in 40 loads with a standard deviation of about 3.2, so the
    // limits 10 and 30 lie some three deviations out. The fixture's fixed seed makes the result
    // the same on each run.
    const int loads = 40;
    for (int i = 0; i < loads; ++i) {
        // All loads share one run on purpose: freshRun() would seed the generator again, and every
        // load would then repeat the same draw.
        open("3,2,1");
        rt.step(1);
        bool night = sceneLoaded("night");
        ASSERT_NE(night, sceneLoaded("day")) << "exactly one environment must be loaded (load " << i << ")";
        EXPECT_EQ(active("Canvas/Headlights"), night) << "load " << i;
        EXPECT_EQ(constant::additiveSceneDayNightIndex, night ? 4 : 3);
        nights += night ? 1 : 0;
    }
    EXPECT_GE(nights, 10);
    EXPECT_LE(nights, 30);
}

TEST_F(LevelOpenTest, CareerModesLoadTheirEnvironmentAndShowHeadlightsOnlyAtNight) {
    struct Case {
        const char* start;
        const char* environment;
        const char* level;
        bool headlights;
    };
    for (const Case& c : {Case{"1,3,2", "day", "DayLevels/Level3", false}, Case{"2,7,4", "night", "NightLevels/Level7", true}}) {
        SCOPED_TRACE(c.start);
        freshRun();
        open(c.start);
        rt.step(1);
        EXPECT_TRUE(sceneLoaded(c.environment));
        EXPECT_EQ(active("Canvas/Headlights"), c.headlights);
        EXPECT_TRUE(active(c.level));
        int shownLevels = 0;
        // Counts over all three lists, so a level left on in another mode's list would show up as
        // a second one. Empty entries count as 0.
        for (auto* list : {&gameplay().DayLevels, &gameplay().Nightlevels, &gameplay().Racinglevels})
            for (auto& level : *list) shownLevels += level && level->activeSelf() ? 1 : 0;
        EXPECT_EQ(shownLevels, 1);
    }
}

TEST_F(LevelOpenTest, OpeningResetsTheScreenAndShowsOnlyTheChosenBus) {
    open("1,1,4");
    rt.step(1);
    GamePlay& g = gameplay();
    EXPECT_EQ(g.levelNo, 1);
    EXPECT_EQ(g.playerNo, 4);
    EXPECT_EQ(g.modeNumber, 1);
    EXPECT_EQ(text("Canvas/Timer"), "00:00");
    EXPECT_TRUE(active("Canvas/StartPanel"));
    EXPECT_FALSE(active("Canvas/ControlPanel"));
    EXPECT_FALSE(active("Canvas/CountdownPanel"));
    EXPECT_FALSE(active("Canvas/CutSceneCanvas"));
    EXPECT_FALSE(active("Canvas/Parking"));
    // Goes through all six buses, since a second bus left showing would be as wrong as the chosen
    // one missing.
    for (int bus = 1; bus <= 6; ++bus) EXPECT_EQ(active("Buses/Bus" + std::to_string(bus)), bus == 4) << bus;
}

TEST_F(LevelOpenTest, AnUnknownModeShowsTheBusButNoLevel) {
    // The play state is set directly instead of through open(), which would assert that the start
    // argument is accepted.
    constant::currentMode = 5;
    constant::currentPlayer = 2;
    ASSERT_TRUE(rt.loadSceneNow(kGameplayScene));
    rt.step(1);
    for (auto* list : {&gameplay().DayLevels, &gameplay().Nightlevels, &gameplay().Racinglevels})
        for (auto& level : *list) EXPECT_FALSE(level && level->activeSelf());
    EXPECT_TRUE(active("Buses/Bus2"));
}

} // namespace
} // namespace game::testing

namespace game::testing {
namespace {

// At night the headlight button tells the lamps' state by its label and its colour, whether the
// button or the L key switched them.
TEST_F(LevelOpenTest, TheHeadlightButtonShowsWhetherTheLightsAreOn) {
    open("2,1,1");
    rt.runFor(0.5);
    press("Canvas/StartPanel/Ok");
    // The image is looked up on each call, so the colour is always the present one.
    auto colour = [&] { return rt.findObject("Canvas/Headlights")->getComponent<engine::Image>()->color(); };
    EXPECT_EQ(text("Canvas/Headlights/Label"), "LIGHTS OFF");
    // The colour of the first state is kept for comparison, so the test depends on no particular
    // colour, only on it changing and coming back.
    const engine::Color off = colour();
    gameplay().headlightbtnpressed();
    EXPECT_TRUE(GameManager::instance->playerController->headlighton);
    EXPECT_EQ(text("Canvas/Headlights/Label"), "LIGHTS ON");
    EXPECT_NE(colour(), off);
    gameplay().headlightbtnpressed();
    EXPECT_FALSE(GameManager::instance->playerController->headlighton);
    EXPECT_EQ(text("Canvas/Headlights/Label"), "LIGHTS OFF");
    EXPECT_EQ(colour(), off);
}

} // namespace
} // namespace game::testing
