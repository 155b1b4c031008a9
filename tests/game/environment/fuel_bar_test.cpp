/*
 * Follows the scaling pop-up of the fixture scene through growing, filling, waiting and shrinking,
 * and checks scale and fill at chosen moments. The pop-up picks its target when it is enabled: the
 * environment's fuel bar if the environment has registered by then, otherwise its own. Times are
 * measured in frames from enabledAt, at 60 frames a second, so a test must record that frame just
 * before switching the pop-up on.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_scheduler.h"
#include "engine/ui/image.h"
#include "game/environment/ScalingObjectFromEnvirnment.h"
#include "tests/game/environment/environment_scene.h"

namespace game::testing {
namespace {

class FuelBarTest : public ::testing::Test {
protected:
    // A failed assertion here makes gtest skip the test body, so the pointers below are not used
    // when the scene did not load. The fill starts at 0.7 to make the later reset to 0 visible.
    void SetUp() override {
        ASSERT_TRUE(env.loaded);
        pop = &env.object("FuelPop");
        scaler = pop->getComponent<ScalingObjectFromEnvirnment>();
        fuel = &env.object("FuelBar");
        own = &env.object("OwnTarget");
        fill = env.object("FuelBar/Fill").getComponent<engine::Image>();
        fill->setFillAmount(0.7f);
    }
    // Switches the pop-up on once the environment has registered, and runs to `seconds` after that.
    void enable() {
        // Longer than the 0.2 s the environment takes to register; with a shorter wait the pop-up
        // would fall back to its own target.
        env.rt.runFor(0.3);
        enabledAt = env.rt.headlessTicks();
        pop->setActive(true);
    }
    // Takes an absolute time since enabledAt and steps the frames still missing, so successive
    // calls must not go backwards. After runTo(0.15), which is frame 9, runTo(1.2) aims at frame
    // 72 and steps 63.
    void runTo(double seconds) { env.rt.step(static_cast<int>(seconds * 60 + 0.5) - static_cast<int>(env.rt.headlessTicks() - enabledAt)); }
    float scaleOf(engine::GameObject& o) { return o.transform().localScale().x; }

    // Owns the runtime and its objects; the pointers below merely refer into it.
    EnvironmentScene env;
    engine::GameObject* pop = nullptr;
    ScalingObjectFromEnvirnment* scaler = nullptr;
    engine::GameObject* fuel = nullptr;
    engine::GameObject* own = nullptr;
    engine::Image* fill = nullptr;
    int64_t enabledAt = 0;
};

TEST_F(FuelBarTest, TheEnvironmentsFuelBarPopsUpFillsWaitsAndShrinksOnce) {
    enable();
    EXPECT_EQ(scaler->scalingObject.get(), fuel);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0);
    // Bounds leave room for the easing curve while something moves; equal bounds mean it must be
    // at rest.
    struct Step {
        double at;
        float scaleLow, scaleHigh;
        float fillLow, fillHigh;
    };
    // grow 0.2 s to 2.2 s, fill 2.2 s to 4.2 s, shrink 5.2 s to 7.2 s
    for (const Step& s : {Step{0.15, 0, 0, 0, 0}, Step{1.2, 0.2f, 0.95f, 0, 0}, Step{2.3, 1, 1, 0.01f, 0.2f},
                          Step{4.3, 1, 1, 1, 1}, Step{5.1, 1, 1, 1, 1}, Step{6.2, 0.05f, 0.8f, 1, 1}, Step{7.3, 0, 0, 1, 1},
                          Step{10, 0, 0, 1, 1}}) {
        // At 1.2 s the growth is halfway through its 2 s, and at 2.3 s the fill has run 0.1 s of
        // its 2 s. The row at 10 s shows that no second round starts.
        runTo(s.at);
        SCOPED_TRACE(s.at);
        EXPECT_GE(scaleOf(*fuel), s.scaleLow - 1e-4f);
        EXPECT_LE(scaleOf(*fuel), s.scaleHigh + 1e-4f);
        EXPECT_GE(fill->fillAmount(), s.fillLow - 1e-4f);
        EXPECT_LE(fill->fillAmount(), s.fillHigh + 1e-4f);
    }
    EXPECT_FLOAT_EQ(scaleOf(*own), 0) << "the scene's own target is left alone";
}

TEST_F(FuelBarTest, InALoopItGrowsAgainAfterEachShrink) {
    scaler->isLoop = true;
    enable();
    // One round is 7.2 s long. The next growth therefore runs from 7.4 s to 9.4 s, and the third
    // from 14.6 s to 16.6 s, which is why the full size is checked at 9.6 s and 16.7 s.
    runTo(7.3);
    EXPECT_NEAR(scaleOf(*fuel), 0, 1e-4);
    runTo(8.5); // 0.2 s wait after the shrink, then growing again
    EXPECT_GT(scaleOf(*fuel), 0.2f);
    runTo(9.6);
    EXPECT_NEAR(scaleOf(*fuel), 1, 1e-4);
    runTo(14.5); // the second shrink ends at 14.4 s
    EXPECT_NEAR(scaleOf(*fuel), 0, 1e-4);
    runTo(16.7);
    EXPECT_NEAR(scaleOf(*fuel), 1, 1e-4);
}

TEST_F(FuelBarTest, SwitchedOnBeforeTheEnvironmentRegistersItUsesItsOwnTarget) {
    // No time has run since loading, so the environment is not registered yet. Its registration
    // during the following 2.5 s does not change the target already taken.
    pop->setActive(true);
    EXPECT_EQ(scaler->scalingObject.get(), own);
    env.rt.runFor(2.5);
    EXPECT_NEAR(scaleOf(*own), 1, 1e-4);
    EXPECT_FLOAT_EQ(scaleOf(*fuel), 0);
}

TEST_F(FuelBarTest, DisablingMidGrowSnapsToTheRestScaleAndTheRunningTweenCarriesOn) {
    enable();
    runTo(1.2);
    float midway = scaleOf(*fuel);
    // The bar must have grown visibly, or the snap back to 0 below would prove nothing.
    ASSERT_GT(midway, 0.2f);
    pop->setActive(false);
    EXPECT_FLOAT_EQ(scaleOf(*fuel), 0);
    // The grow tween ends at 2.2 s and overwrites the snapped scale on its way.
    runTo(2.3);
    EXPECT_NEAR(scaleOf(*fuel), 1, 1e-4) << "the grow tween belongs to the tweens, not to the component";
    runTo(8);
    EXPECT_NEAR(scaleOf(*fuel), 1, 1e-4) << "no routine shrinks it: they stopped with the component";
}

TEST_F(FuelBarTest, AtTimeScaleZeroTheRealTimeWaitsPassButTheDirectFillWaits) {
    // Repeats the steps of enable() because the time scale has to change between the registration
    // and the switch-on.
    env.rt.runFor(0.3);
    env.rt.time().setTimeScale(0);
    enabledAt = env.rt.headlessTicks();
    pop->setActive(true);
    runTo(0.5);
    EXPECT_TRUE(env.rt.service<engine::TweenScheduler>().isTweening(fuel->transform())) << "the grow wait passed in real time";
    EXPECT_FLOAT_EQ(scaleOf(*fuel), 0) << "the scale tween itself runs in game time";
    pop->setActive(false);
    // The tween outlives the disabled component and would resume once the time scale returns to 1,
    // so it is ended by hand.
    env.rt.service<engine::TweenScheduler>().kill(fuel->transform());

    // without a target only the direct fill fills the bar, endWaitTime seconds of game time later
    scaler->isGetFromEnvirnment = false;
    scaler->scalingObject = nullptr;
    scaler->Directfillwithwaitofend = true;
    fill->setFillAmount(0.7f);
    enabledAt = env.rt.headlessTicks();
    pop->setActive(true);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0);
    runTo(4);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0);
    // Game time starts again 4 s after the switch-on. The fill is still 0 after 2.9 s of game time
    // and full after 5.1 s, so the frozen 4 s did not count towards the wait.
    env.rt.time().setTimeScale(1);
    runTo(6.9);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0);
    runTo(8);
    EXPECT_GT(fill->fillAmount(), 0.3f);
    runTo(9.1);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1);
}

} // namespace
} // namespace game::testing
