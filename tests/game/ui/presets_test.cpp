/*
 * Runs the tween components of the UI on a simulated clock and checks the positions, scales and
 * opacities they produce. A typical test builds an inactive object, sets the fields of its
 * component, activates it and then advances the runtime, so field changes must come before
 * activation. Expectations placed straight after activation show that the start values are written
 * without waiting for a frame. Pausing sets the time scale to zero, which separates motion in real
 * time from motion in game time. The shared tween scheduler shows whether motion has ended or been
 * stopped.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "game/ui/ButtonScaling.h"
#include "game/ui/CurrencyTweener.h"
#include "game/ui/PathTweener.h"
#include "game/ui/ScaleTween.h"
#include "game/ui/TransitionTween.h"
#include "game/ui/TweenManager.h"
#include "game/ui/TweenManager3D.h"
#include "game/ui/btnShine.h"
#include "tests/game/ui/ui_motion_fixture.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;
using testing::UiMotionTest;

// With its default fields the move goes from y 0 to y 0, so the 300 given at placement is lost on
// activation while x keeps its 40. After 1.1 seconds the tween must be gone from the scheduler,
// not merely standing still.
TEST_F(UiMotionTest, TweenManagerWithItsDefaultsHoldsYAtZeroForASecondAndLeavesX) {
    TweenManager& m = preset<TweenManager>("panel", nullptr, {40, 300});
    m.gameObject().setActive(true);
    engine::RectTransform& r = rectOf(m.gameObject());
    EXPECT_EQ(r.anchoredPosition(), Vec2(40, 0));
    seconds(0.5);
    EXPECT_EQ(r.anchoredPosition(), Vec2(40, 0));
    seconds(0.6);
    EXPECT_EQ(r.anchoredPosition(), Vec2(40, 0));
    EXPECT_FALSE(tweens.isTweening(r));
}

// A panel that slides in keeps sliding while the game is paused, as panels shown on a stopped game do.
TEST_F(UiMotionTest, TweenManagerMovesInRealTimeAfterItsDelay) {
    TweenManager& m = preset<TweenManager>();
    m.startY = -400;
    m.endY = 0;
    m.positionDelay = 0.5f;
    paused(true);
    m.gameObject().setActive(true);
    engine::RectTransform& r = rectOf(m.gameObject());
    // The whole delay passes with the start value held. The move then takes one second: at 1.0 s
    // it is half way from -400 to 0, at -200, and at 1.5 s it has arrived.
    seconds(0.5);
    EXPECT_FLOAT_EQ(r.anchoredPosition().y, -400);
    seconds(0.5);
    EXPECT_NEAR(r.anchoredPosition().y, -200, 1);
    seconds(0.5);
    EXPECT_FLOAT_EQ(r.anchoredPosition().y, 0);
}

TEST_F(UiMotionTest, ReenablingATweenManagerStopsItsLoopsAndStartsOver) {
    TweenManager& m = preset<TweenManager>();
    m.startY = 0;
    m.endY = 100;
    m.isLoopable = true;
    m.isScale = true;
    m.isScaleLoop = true;
    m.isFade = true;
    m.isLoop = true;
    // The image must be there before activation, because the fade is set up for the images found
    // when the panel is shown.
    m.gameObject().addComponent<engine::Image>();
    m.gameObject().setActive(true);
    engine::RectTransform& r = rectOf(m.gameObject());
    seconds(2.5);  // the loops go on past their first round
    // Two and a half rounds of one second leave y half way between 0 and 100. A move without a
    // loop would be resting at 100 by now.
    EXPECT_NEAR(r.anchoredPosition().y, 50, 1);
    m.gameObject().setActive(false);
    m.gameObject().setActive(true);
    // No frame has run since the object was shown again, so these values come from the activation
    // itself: y back at its start and the scale at its default start of 2.
    EXPECT_EQ(r.anchoredPosition().y, 0);
    EXPECT_FLOAT_EQ(r.localScale().x, 2);
    // The old loop would reach the end of a round at this moment, so y near 50 shows that only the
    // new move is driving it.
    seconds(0.5);
    EXPECT_NEAR(r.anchoredPosition().y, 50, 1) << "one move, from the start again";
    seconds(0.6);
    // The own image's single fade is over; only the new looping fade is left on it, not the old one.
    EXPECT_EQ(tweens.kill(*m.gameObject().getComponent<engine::Image>()), 1);
}

TEST_F(UiMotionTest, TweenManagerScaleThenShakesAgainInGameTime) {
    TweenManager& m = preset<TweenManager>("badge", nullptr, {200, 200});
    // The position move is off so that a departure from (200, 200) can only come from a shake.
    m.isPosition = false;
    m.isScale = true;
    m.isShake = true;
    m.strength = 20;
    m.shakeDuration = 0.5f;
    paused(true);
    m.gameObject().setActive(true);
    engine::RectTransform& r = rectOf(m.gameObject());
    bool shookAtStart = false;
    // A shake may cross its rest position on a single frame, so the offset is sampled after each
    // step and one departure is enough.
    for (int frame = 0; frame < 25; ++frame) {
        rt.step();
        shookAtStart |= r.anchoredPosition() != Vec2(200, 200);
    }
    EXPECT_TRUE(shookAtStart) << "the first shake runs in real time";
    // By now the first shake and the scale are both over. The scale must have finished in real
    // time, since the game is still paused, and the shake must have put the badge back exactly
    // where it was.
    seconds(1);
    EXPECT_FLOAT_EQ(r.localScale().x, 1);
    EXPECT_EQ(r.anchoredPosition(), Vec2(200, 200));
    seconds(0.3);
    EXPECT_EQ(r.anchoredPosition(), Vec2(200, 200)) << "the second shake waits for the game";
    paused(false);
    bool shookAfterScale = false;
    for (int frame = 0; frame < 25; ++frame) {
        rt.step();
        shookAfterScale |= r.anchoredPosition() != Vec2(200, 200);
    }
    EXPECT_TRUE(shookAfterScale);
    // The second shake also has to end at the original position, or repeated shakes would make the
    // badge drift.
    seconds(0.5);
    EXPECT_EQ(r.anchoredPosition(), Vec2(200, 200));
}

TEST_F(UiMotionTest, TweenManagerFadesItsImageAndEveryActiveImageAndLabelBelow) {
    TweenManager& m = preset<TweenManager>("panel");
    m.isPosition = false;
    m.isFade = true;
    m.startFadeVal = 0;
    m.endFadeVal = 1;
    m.isLoop = true;
    // Linear easing makes the opacity equal to the elapsed share of the second, so 0.5 can be
    // expected at half time.
    m.ease = engine::Ease::Linear;
    auto& own = m.gameObject().addComponent<engine::Image>();
    own.setColor({0.2f, 0.4f, 0.6f, 1});
    auto& childImage = element("icon", &m.gameObject()).addComponent<engine::Image>();
    auto& childText = element("label", &m.gameObject()).addComponent<engine::Text>();
    engine::GameObject& hidden = element("hidden", &m.gameObject());
    auto& hiddenImage = hidden.addComponent<engine::Image>();
    // This child is switched off before the panel is shown, so the panel finds it inactive when it
    // collects what to fade.
    hidden.setActive(false);
    m.gameObject().setActive(true);
    EXPECT_EQ(own.alpha(), 0);
    EXPECT_EQ(childText.alpha(), 0);
    seconds(0.5);
    EXPECT_NEAR(own.alpha(), 0.5f, 0.02f);
    EXPECT_NEAR(childImage.alpha(), 0.5f, 0.02f);
    EXPECT_NEAR(childText.alpha(), 0.5f, 0.02f);
    EXPECT_EQ(hiddenImage.alpha(), 1) << "inactive images are left alone";
    EXPECT_EQ(own.color().r, 0.2f) << "only the opacity changes";
    // At 1.5 s the looping image fade is half way through its second round, back at 0.5, while the
    // label's single fade ended at 1.
    seconds(1);
    EXPECT_NEAR(own.alpha(), 0.5f, 0.02f) << "the looping child fade, own image included, yoyos back";
    EXPECT_FLOAT_EQ(childText.alpha(), 1) << "labels fade once";
}

TEST_F(UiMotionTest, TweenManager3DMovesAndScalesInGameTime) {
    engine::GameObject& prop = scene.createObject("prop");
    // The prop is a plain scene object and not a canvas element, so it is made inactive by hand
    // before the component is added.
    prop.setActive(false);
    prop.transform().setLocalPosition({5, 6, 7});
    auto& m = prop.addComponent<TweenManager3D>();
    m.isScale = true;
    m.isX = true;
    m.startX = -10;
    m.endX = 10;
    m.startY = 0;
    m.endY = 2;
    m.startZ = 7;
    m.endZ = 7;
    prop.setActive(true);
    // The start values replace the placed position (5, 6, 7), and the scale begins at its default
    // of 2. Equal start and end values for z keep that axis at 7 throughout.
    EXPECT_EQ(prop.transform().localPosition(), Vec3(-10, 0, 7));
    EXPECT_EQ(prop.transform().localScale(), Vec3(2));
    seconds(0.5);
    EXPECT_NEAR(prop.transform().localPosition().x, 0, 0.1f);
    paused(true);
    // A full second of real time would carry x to 10 if the move ignored the pause; it has to stay
    // at the half-way value of 0.
    seconds(1);
    EXPECT_NEAR(prop.transform().localPosition().x, 0, 0.1f);
    paused(false);
    // Together with the half second before the pause this makes 1.1 s of game time, just past the
    // end of the move.
    seconds(0.6);
    EXPECT_EQ(prop.transform().localPosition(), Vec3(10, 2, 7));
    EXPECT_EQ(prop.transform().localScale(), Vec3(1));
}

TEST_F(UiMotionTest, ScaleTweenFlattensAndPulsesWithItsLoopType) {
    for (bool yoyo : {false, true}) {
        ScaleTween& s = preset<ScaleTween>();
        s.isX = s.isY = true;
        s.startX = s.startY = 1;
        s.endX = s.endY = 1.5f;
        s.duration = 1;
        s.isYoYo = yoyo;
        s.transform().setLocalScale({1, 1, 3});
        // Pausing before activation means that the pulse measured below can only be running in
        // real time.
        paused(true);
        s.gameObject().setActive(true);
        // The z scale of 3 is overwritten with 0 at once and has to stay 0 while x and y pulse.
        EXPECT_EQ(s.transform().localScale(), Vec3(1, 1, 0));
        seconds(1.5);
        const float x = s.transform().localScale().x;
        // Half way into the second round: back near the top going down (yoyo), or part way up again.
        if (yoyo)
            EXPECT_GT(x, 1.3f);
        else
            EXPECT_LT(x, 1.45f);
        EXPECT_EQ(s.transform().localScale().z, 0);
        // Both passes share the scheduler and the clock, so the first pass stops its loop and
        // resumes time before the second builds a new element.
        s.gameObject().setActive(false);
        tweens.killAll();
        paused(false);
    }
}

TEST_F(UiMotionTest, BtnShineSlidesAcrossAndStartsAgain) {
    btnShine& b = preset<btnShine>("shine", nullptr, {0, 30});
    b.isX = true;
    b.startX = -100;
    b.endX = 100;
    b.duration = 1;
    paused(true);
    b.gameObject().setActive(true);
    engine::RectTransform& r = rectOf(b.gameObject());
    EXPECT_EQ(r.anchoredPosition(), Vec2(-100, 30));
    seconds(0.9);
    // At constant speed x would be -100 + 200 * 0.9 = 80 here, so a value above 90 also requires
    // the slide to slow down towards its end.
    EXPECT_GT(r.anchoredPosition().x, 90);
    seconds(0.2);
    // This is 0.1 s into the second round. A loop that ran back and forth would still be near 100.
    EXPECT_LT(r.anchoredPosition().x, -50) << "a restart loop jumps back to the start";
    EXPECT_EQ(r.anchoredPosition().y, 30);
}

TEST_F(UiMotionTest, ButtonScalingPopInSwitchesItsObjectOnOnceWhenItEnds) {
    ButtonScaling& b = preset<ButtonScaling>("button");
    b.Is_Scale = true;
    b.StaringValue = Vec3(0);
    b.EndingValue = Vec3(1);
    b.Duration = 0.5f;
    engine::GameObject& next = scene.createObject("next");
    next.setActive(false);
    b.OnComplete_ObjectEnble = &next;
    b.gameObject().setActive(true);
    // The check comes 0.05 s before the end of the half-second scale, and the next one 0.05 s
    // after it, which brackets the moment of completion.
    seconds(0.45);
    EXPECT_FALSE(next.activeSelf());
    EXPECT_LT(b.transform().localScale().x, 1);
    seconds(0.1);
    EXPECT_TRUE(next.activeSelf());
    EXPECT_EQ(b.transform().localScale(), Vec3(1));
    // Switching the object off by hand makes a second completion call visible, because that would
    // switch it on again.
    next.setActive(false);
    seconds(1);
    EXPECT_FALSE(next.activeSelf()) << "once";
}

TEST_F(UiMotionTest, ButtonScalingLoopsInGameTimeSlidesInRealTimeAndStopsWhenHidden) {
    ButtonScaling& b = preset<ButtonScaling>("button", nullptr, {0, 0});
    b.Is_Scale = true;
    b.Is_Loop = true;
    b.StaringValue = Vec3(1);
    b.EndingValue = Vec3(1.2f);
    b.Duration = 0.5f;
    b.Is_move = true;
    b.Is_y = true;
    b.Start_Y = -300;
    b.End_Y = 50;
    b.Y_Duration = 1;
    b.transform().setLocalScale(Vec3(1));
    paused(true);
    b.gameObject().setActive(true);
    engine::RectTransform& r = rectOf(b.gameObject());
    EXPECT_EQ(r.anchoredPosition().y, -300);
    seconds(0.5);
    EXPECT_EQ(b.transform().localScale(), Vec3(1)) << "the pulse waits for the game";
    // The slide is half way through its second: -300 + 350 / 2 = -125.
    EXPECT_NEAR(r.anchoredPosition().y, -125, 1) << "the slide does not";
    paused(false);
    seconds(0.25);
    EXPECT_GT(b.transform().localScale().x, 1.05f);
    b.gameObject().setActive(false);
    // The loop would never end by itself, so hiding the button has to remove its tween from the
    // scheduler.
    EXPECT_FALSE(tweens.isTweening(b.gameObject()));
}

TEST_F(UiMotionTest, CurrencyTweenerFliesEveryCoinToTheTargetOneFrameApart) {
    engine::GameObject& counter = element("counter", nullptr, {1200, 680}, {80, 40});
    CurrencyTweener& c = preset<CurrencyTweener>("reward", nullptr, {640, 360});
    engine::GameObject& coin = element("coin", &c.gameObject(), {0, 0}, {32, 32});
    coin.addComponent<engine::Image>();
    coin.setActive(false);
    c.currencyPrefab = &coin;
    c.currencyAmount = 3;
    c.targetTransform = &rectOf(counter);
    c.gameObject().setActive(true);
    // The capture has to exist before the coins are added, since the target position is logged
    // during that call.
    engine::ConsoleCapture console;
    c.AddCurrency();
    ASSERT_EQ(c.coins().size(), 3u);
    EXPECT_TRUE(console.contains("(1200.00, 680.00)"));
    const Vec2 screen = engine::UiSystem::of(rt).screenSize();
    const Vec2 target = rectOf(counter).screenRect(screen).center();
    seconds(1);
    c.AddCurrency();  // the first three fly again, with three more
    ASSERT_EQ(c.coins().size(), 6u);
    seconds(1.0 + 0.5 + 0.2);
    for (auto& flown : c.coins()) {
        // The coins and the counter have different parents, so their anchored positions cannot be
        // compared; both are converted to screen rectangles first.
        const engine::Rect at = flown->screenRect(screen);
        EXPECT_NEAR(at.center().x, target.x, 0.5f);
        EXPECT_NEAR(at.center().y, target.y, 0.5f);
        EXPECT_EQ(flown->parent(), &c.transform());
    }
    c.gameObject().setActive(false);
    c.gameObject().setActive(true);
    EXPECT_TRUE(c.coins().empty()) << "a new list each time it is shown";
}

TEST_F(UiMotionTest, CurrencyTweenerStandsStillWhilePausedUnlessToldToIgnoreIt) {
    for (bool ignore : {false, true}) {
        engine::GameObject& counter = element("counter", nullptr, {1200, 680}, {80, 40});
        CurrencyTweener& c = preset<CurrencyTweener>("reward", nullptr, {640, 360});
        engine::GameObject& coin = element("coin", &c.gameObject(), {0, 0}, {32, 32});
        coin.setActive(false);
        c.currencyPrefab = &coin;
        c.currencyAmount = 1;
        c.targetTransform = &rectOf(counter);
        c.ignoreTimeScale = ignore;
        c.gameObject().setActive(true);
        paused(true);
        c.AddCurrency();
        seconds(2);
        // The coin starts at (0, 0) below its parent. Still being there after two seconds must
        // match the pause being obeyed, and having left it must match the pause being ignored.
        const Vec2 at = c.coins().front()->anchoredPosition();
        EXPECT_EQ(at == Vec2(0, 0), !ignore) << (ignore ? "real time" : "game time");
        paused(false);
        c.gameObject().setActive(false);
    }
}

TEST_F(UiMotionTest, PathTweenerVisitsEveryPointAndTurnsToItsHeading) {
    engine::GameObject& mover = scene.createObject("mover");
    mover.setActive(false);
    auto& path = mover.addComponent<PathTweener>();
    path.tweenDuration = 0.5f;
    const Vec3 points[] = {{10, 0, 0}, {10, 0, 10}};
    for (const Vec3& p : points) {
        engine::GameObject& point = scene.createObject("point");
        point.transform().setPosition(p);
        point.transform().setEulerAngles({0, 90, 0});
        path.pathTransforms.emplace_back(&point.transform());
    }
    mover.setActive(true);
    // The first hop takes 0.5 s, and the mover must still be at the first point 0.05 s later. That
    // leaves it at a known place for the pause that follows.
    seconds(0.55);
    EXPECT_NEAR(glm::distance(mover.transform().position(), points[0]), 0, 0.01f);
    paused(true);
    seconds(3);
    EXPECT_NEAR(glm::distance(mover.transform().position(), points[0]), 0, 0.01f) << "game time";
    paused(false);
    seconds(3);
    EXPECT_NEAR(glm::distance(mover.transform().position(), points[1]), 0, 0.01f);
    // The final yaw must match the 90 degrees set on the points.
    EXPECT_NEAR(mover.transform().eulerAngles().y, 90, 0.1f);

    // A path without points must leave its object where it is when activated.
    engine::GameObject& idle = scene.createObject("idle");
    idle.setActive(false);
    idle.addComponent<PathTweener>();
    idle.setActive(true);
    seconds(0.1);
    EXPECT_EQ(idle.transform().position(), Vec3(0));
}

TEST(TransitionTweenTest, IsARecordWithAThreeSecondHop) {
    TransitionTween hop;
    EXPECT_EQ(hop.tweenDuration, 3);
    const engine::FieldType& type = engine::FieldTraits<TransitionTween>::type();
    ASSERT_EQ(type.kind, engine::FieldKind::Record);
    // The size is asserted, not just expected, because the indexing below would read past the end
    // of a shorter list.
    ASSERT_EQ(type.members.size(), 3u);
    EXPECT_EQ(type.members[0].name, "startingTransform");
    EXPECT_EQ(type.members[2].name, "tweenDuration");
}

} // namespace
} // namespace game
