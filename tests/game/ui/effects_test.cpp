/*
 * Checks small interface effects against a clock that the tests advance themselves, looking
 * shortly before an effect is due to end and again when it must be over. Pausing separates effects
 * that follow game time from those that run in real time. Components that act on being shown get
 * their fields first and are activated afterwards, and hiding and showing them again tests that
 * they start afresh.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/gizmos.h"
#include "engine/prefs/prefs.h"
#include "game/state/constant.h"
#include "game/ui/AutoHide.h"
#include "game/ui/ChangeCanvasOverlay.h"
#include "game/ui/DrawGizmo.h"
#include "game/ui/Percentagebar.h"
#include "game/ui/TweenWrapper.h"
#include "tests/game/ui/ui_motion_fixture.h"

namespace game {
namespace {

using testing::UiMotionTest;

TEST_F(UiMotionTest, TypeWriterTypesTheWholeTextInOneOverSpeedSeconds) {
    struct Case {
        int speed;
        double wholeAfter;
    };
    // One second divided by the speed gives the duration, so speed 2 needs half a second.
    for (const Case c : {Case{1, 1.0}, Case{2, 0.5}}) {
        auto& label = element("label").addComponent<engine::Text>();
        TweenWrapper::TypeWriter(label, "START ENGINE", c.speed);
        seconds(c.wholeAfter / 2);
        EXPECT_GT(label.text().size(), 0u) << "speed " << c.speed;
        EXPECT_LT(label.text().size(), 12u) << "speed " << c.speed;
        // Any beginning of the text passes, so the test does not fix how many of the 12 letters
        // are out at half time.
        EXPECT_EQ(label.text(), std::string("START ENGINE").substr(0, label.text().size()));
        seconds(c.wholeAfter / 2);
        EXPECT_EQ(label.text(), "START ENGINE") << "speed " << c.speed;
    }
}

TEST_F(UiMotionTest, CountingTypeWriterEndsOnItsNumberAndStopsWithTheGame) {
    auto& label = element("label").addComponent<engine::Text>();
    // Counts from 100 to 250: the target comes before the start. At speed 2 this takes half a
    // second.
    TweenWrapper::TypeWriter(label, 250, 100, 2);
    seconds(0.25);
    const int halfway = std::stoi(label.text());
    EXPECT_GT(halfway, 100);
    EXPECT_LT(halfway, 250);
    paused(true);
    // Twice the whole duration, so a count that ignored the pause would have finished.
    seconds(1);
    EXPECT_EQ(std::stoi(label.text()), halfway);
    paused(false);
    // A quarter second was left when the pause began; the extra 0.05 leaves room for the last
    // frame.
    seconds(0.3);
    EXPECT_EQ(label.text(), "250");
}

TEST_F(UiMotionTest, ToggleSwitchesTheObjectAfterItsDelay) {
    engine::GameObject& hint = element("hint");
    TweenWrapper::Toggle(hint, false, 0.5f);
    // Looks at 0.45 and 0.55 seconds, so the result does not depend on which frame meets the half
    // second exactly.
    seconds(0.45);
    EXPECT_TRUE(hint.activeSelf());
    seconds(0.1);
    EXPECT_FALSE(hint.activeSelf());
}

TEST_F(UiMotionTest, FadesSetTheStartOpacityAtOnceAndKeepTheColour) {
    auto& image = element("image").addComponent<engine::Image>();
    image.setColor({0.9f, 0.1f, 0.1f, 0.3f});
    auto& label = element("label").addComponent<engine::Text>();
    // The end opacity comes before the start, followed by the seconds. The image goes from 1 to 0
    // in two seconds, the label from 0 to 1 in one. The 0.3 set above must give way to the start
    // value.
    TweenWrapper::Fade(image, 0, 1, 2);
    TweenWrapper::Fade(label, 1, 0, 1);
    EXPECT_EQ(image.alpha(), 1);
    EXPECT_EQ(label.alpha(), 0);
    seconds(1);
    EXPECT_GT(image.alpha(), 0.1f);
    EXPECT_FLOAT_EQ(label.alpha(), 1);
    seconds(1);
    EXPECT_FLOAT_EQ(image.alpha(), 0);
    EXPECT_EQ(image.color().r, 0.9f);
}

TEST_F(UiMotionTest, PercentagebarShowsTheShareOfLevelsReachedAndFillsFromEmpty) {
    struct Case {
        int stored;  // -1: nothing stored
        const char* label;
        float fill;
    };
    // There are 11 levels to reach. One of them is 9.09 percent, which the label shows as a whole
    // 9 while the bar fills to the exact 1/11.
    for (const Case c : {Case{-1, "0%", 0}, Case{1, "9%", 1 / 11.0f}, Case{11, "100%", 1}}) {
        // Clears what the previous case stored; otherwise the case with nothing stored would
        // depend on the order or on earlier runs.
        engine::Prefs::deleteKey("unlocklevel2");
        if (c.stored >= 0) constant::setPrefValue(constant::unlockLevel, c.stored, 2);
        Percentagebar& bar = preset<Percentagebar>("mode2");
        bar.modenumber = 2;
        auto& fill = element("fill", &bar.gameObject()).addComponent<engine::Image>();
        auto& text = element("pct", &bar.gameObject()).addComponent<engine::Text>();
        bar.fillbar = &fill;
        bar.perTxt = &text;
        bar.gameObject().setActive(true);
        // The label is right at once, while the bar still stands at 0 and fills over the following
        // time.
        EXPECT_EQ(text.text(), c.label);
        EXPECT_EQ(fill.fillAmount(), 0);
        seconds(0.85);
        EXPECT_FLOAT_EQ(fill.fillAmount(), c.fill) << c.label;
        bar.gameObject().setActive(false);
        bar.gameObject().setActive(true);
        EXPECT_EQ(fill.fillAmount(), 0) << "shown again, it fills again";
    }
}

TEST_F(UiMotionTest, ChangeCanvasOverlayDrawsTheCanvasThroughItsCamera) {
    engine::GameObject& world = scene.createObject("MainCamera");
    engine::GameObject& uiCamera = scene.createObject("UiCamera");
    uiCamera.setActive(false);
    auto& camera = uiCamera.addComponent<engine::Camera>();
    // The pass without a canvas comes first, because the other one changes the mode and camera of
    // the canvas that both share.
    for (bool withCanvas : {false, true}) {
        world.setActive(true);
        ChangeCanvasOverlay& change = preset<ChangeCanvasOverlay>();
        change.disableCamera = &world;
        change.canvasCamera = &camera;
        if (withCanvas) change.canvas = canvas.getComponent<engine::Canvas>();
        change.gameObject().setActive(true);
        // The world camera is switched off even when no canvas is set; the interface camera is
        // then left inactive.
        EXPECT_FALSE(world.activeSelf());
        auto* c = canvas.getComponent<engine::Canvas>();
        EXPECT_EQ(uiCamera.activeSelf(), withCanvas);
        EXPECT_EQ(c->renderMode(), withCanvas ? engine::RenderMode::ScreenSpaceCamera : engine::RenderMode::ScreenSpaceOverlay);
        EXPECT_EQ(c->worldCamera(), withCanvas ? &uiCamera : nullptr);
    }
}

TEST_F(UiMotionTest, AutoHideHidesItsObjectAfterEachShowingInRealTime) {
    AutoHide& hide = preset<AutoHide>("overlay");
    hide.delay = 0.5f;
    // A delay that followed game time would never run out here.
    paused(true);
    // The second round shows that the delay starts again with each activation and is not used up
    // by the first.
    for (int showing = 0; showing < 2; ++showing) {
        hide.gameObject().setActive(true);
        seconds(0.45);
        EXPECT_TRUE(hide.gameObject().activeSelf()) << showing;
        seconds(0.1);
        EXPECT_FALSE(hide.gameObject().activeSelf()) << showing;
    }
}

TEST_F(UiMotionTest, DrawGizmoMarksItsPlaceWhileEnabled) {
    DrawGizmo& marker = scene.createObject("waypoint").addComponent<DrawGizmo>();
    marker.transform().setPosition({3, 0, 4});
    std::vector<engine::Gizmos::Sphere> spheres;
    engine::Gizmos::of(rt).spheres(spheres);
    ASSERT_EQ(spheres.size(), 1u);
    EXPECT_EQ(spheres[0].center, engine::Vec3(3, 0, 4));
    EXPECT_FLOAT_EQ(spheres[0].radius, 0.1f);
    EXPECT_FLOAT_EQ(spheres[0].color.a, 1) << "the alpha of 255 it is made with draws opaque";
    marker.gameObject().setActive(false);
    // Emptied first, so a sphere left from the earlier call cannot be taken for a new one.
    spheres.clear();
    engine::Gizmos::of(rt).spheres(spheres);
    EXPECT_TRUE(spheres.empty());
}

} // namespace
} // namespace game
