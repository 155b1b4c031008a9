/*
 * Exercises the ready-made tweens for transforms, integers, colours, UI elements and cameras,
 * which animate a property without a hand-written getter and setter in the test, except for
 * integers and colours. Each test starts a shortcut, advances the runtime and reads the property
 * back from the object itself. The shake test works differently: its path is random, so it seeds
 * the generator, records the position on each update and checks bounds, repeatability and the
 * final resting place.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/tween/camera_tweens.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"
#include "tests/engine/tween/tween_fixture.h"

using engine::Ease;
using engine::Vec2;
using engine::Vec3;
using tween_test::Holder;
using tween_test::TweenTest;

namespace {

void expectVec3(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_NEAR(actual.z, expected.z, 1e-3);
}

TEST_F(TweenTest, WorldAndLocalPositionUnderAParent) {
    auto& parent = scene.createObject("parent");
    auto& child = scene.createObject("child");
    child.transform().setParent(&parent.transform(), false);
    // The child goes along to world x = 10, so the move to world x = 20 passes 15 half way. It
    // ends at local x = 20 - 10 = 10, which tells the world and local variants apart.
    parent.transform().setPosition({10, 0, 0});
    tweens.move(child.transform(), {20, 0, 0}, 1).setEase(Ease::Linear);
    seconds(0.5);
    expectVec3(child.transform().position(), {15, 0, 0});
    seconds(0.5);
    expectVec3(child.transform().localPosition(), {10, 0, 0});
    tweens.moveLocal(child.transform(), {0, 4, 0}, 1).setEase(Ease::Linear);
    seconds(1);
    expectVec3(child.transform().position(), {10, 4, 0});
}

TEST_F(TweenTest, RotationTurnsTheShortestWay) {
    auto& o = scene.createObject("o");
    o.transform().setLocalEulerAngles({0, 350, 0});
    tweens.rotateLocal(o.transform(), {0, 10, 0}, 1).setEase(Ease::Linear);
    seconds(0.5);
    const float yaw = o.transform().localEulerAngles().y;
    // Half way from 350 to 10 the short way is 0, which rounding may show as 359.99 or as 0.01.
    // Taking the distance to the nearer full turn accepts both, while the long way round would
    // give 180.
    EXPECT_NEAR(std::min(yaw, 360 - yaw), 0, 0.01);
    seconds(0.5);
    EXPECT_NEAR(o.transform().localEulerAngles().y, 10, 0.01);
    tweens.rotate(o.transform(), {90, 0, 0}, 0.5f);
    seconds(0.5);
    expectVec3(o.transform().eulerAngles(), {90, 0, 0});
}

TEST_F(TweenTest, UniformAndPerAxisScale) {
    auto& o = scene.createObject("o");
    tweens.scale(o.transform(), 3, 1).setEase(Ease::Linear);
    seconds(0.5);
    expectVec3(o.transform().localScale(), {2, 2, 2});
    seconds(0.5);
    // The previous tween left the scale at 3, so setFrom provides a known start. Half way, y is
    // 1.5 on its way to 2 and z is 0.5 on its way to 0.
    tweens.scale(o.transform(), Vec3(1, 2, 0), 1).setEase(Ease::Linear).setFrom(Vec3(1, 1, 1));
    seconds(0.5);
    expectVec3(o.transform().localScale(), {1, 1.5f, 0.5f});
}

TEST_F(TweenTest, IntegerAndColourValues) {
    Holder& h = makeHolder();
    tweens.toInt(h, [&] { return h.count; }, [&](int v) { h.count = v; }, 100, 1).setEase(Ease::Linear);
    engine::Color colour{0, 0, 0, 1};
    tweens.toColor(h, [&] { return colour; }, [&](engine::Color c) { colour = c; }, {1, 0.5f, 0, 0}, 1)
        .setEase(Ease::Linear);
    seconds(0.25);
    EXPECT_EQ(h.count, 25);
    EXPECT_NEAR(colour.r, 0.25f, 1e-3);
    // Alpha is tweened along with the other channels: from 1 to 0, a quarter of the way is 0.75.
    EXPECT_NEAR(colour.a, 0.75f, 1e-3);
    seconds(0.75);
    EXPECT_EQ(h.count, 100);
    // The exact comparison demands that the last write is the end value itself, not a sum that
    // comes close.
    EXPECT_EQ(colour, (engine::Color{1, 0.5f, 0, 0}));
}

TEST_F(TweenTest, UiShortcuts) {
    auto& panel = scene.createObject("panel", std::make_unique<engine::RectTransform>());
    // The cast holds because the object was created with a RectTransform as its transform.
    auto& rect = static_cast<engine::RectTransform&>(panel.transform());
    auto& image = panel.addComponent<engine::Image>();
    auto& group = panel.addComponent<engine::UiGroup>();
    auto& label = scene.createObject("label").addComponent<engine::Text>();
    image.setFillAmount(0);
    label.setColor({1, 1, 1, 1});
    engine::tweenAnchoredPosition(tweens, rect, {100, -50}, 1).setEase(Ease::Linear);
    engine::tweenFillAmount(tweens, image, 1, 1).setEase(Ease::Linear);
    engine::tweenAlpha(tweens, group, 0, 1).setEase(Ease::Linear);
    engine::tweenColor(tweens, label, {1, 0, 0, 1}, 1).setEase(Ease::Linear);
    // The colour tween above writes this label's alpha too. The delay lets it finish first, so the
    // two do not compete and alpha goes from 1 to 0.5.
    engine::tweenAlpha(tweens, label, 0.5f, 1).setEase(Ease::Linear).setDelay(1);
    seconds(0.5);
    EXPECT_NEAR(rect.anchoredPosition().x, 50, 1e-3);
    EXPECT_NEAR(rect.anchoredPosition().y, -25, 1e-3);
    EXPECT_NEAR(image.fillAmount(), 0.5f, 1e-3);
    EXPECT_NEAR(group.alpha(), 0.5f, 1e-3);
    EXPECT_NEAR(label.color().g, 0.5f, 1e-3);
    seconds(1.5);
    EXPECT_FLOAT_EQ(label.color().r, 1);
    EXPECT_FLOAT_EQ(label.alpha(), 0.5f);
    engine::tweenAlpha(tweens, image, 0, 1).setEase(Ease::Linear);
    // Runs at the same time as the alpha tween before it. The later tween wins each frame, so
    // alpha ends at 1 and not at 0.
    engine::tweenColor(tweens, image, {0, 0, 1, 1}, 1).setEase(Ease::Linear);
    seconds(1);
    EXPECT_EQ(image.color(), (engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenTest, CameraFieldOfView) {
    auto& camera = scene.createObject("camera").addComponent<engine::Camera>();
    engine::tweenFieldOfView(tweens, camera, 55, 0.5f);
    seconds(0.5);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 55);
}

struct ShakeRun {
    std::vector<Vec2> samples;
    Vec2 end;
};

// Runs one shake from a fixed seed and a fixed home position, so that two calls with the same
// flags can be compared sample by sample. The callback refers to the local run, which works
// because the 1 s shake is over before the 1.5 s of frames end and the function returns.
ShakeRun runShake(engine::Runtime& rt, engine::TweenScheduler& tweens, engine::RectTransform& rect, bool snapping,
                  bool fadeOut) {
    engine::Random::seed(42);
    rect.setAnchoredPosition({10, 20});
    ShakeRun run;
    engine::shakeAnchoredPosition(tweens, rect, 1, 30, 10, 90, snapping, fadeOut).onUpdate([&] {
        run.samples.push_back(rect.anchoredPosition());
    });
    rt.runFor(1.5);
    run.end = rect.anchoredPosition();
    return run;
}

TEST_F(TweenTest, AnchoredShakeStaysWithinStrengthAndReturnsHome) {
    auto& panel = scene.createObject("panel", std::make_unique<engine::RectTransform>());
    auto& rect = static_cast<engine::RectTransform&>(panel.transform());
    const ShakeRun plain = runShake(rt, tweens, rect, false, true);
    // Makes sure the loop below has enough samples to judge; with none it would pass without
    // checking anything.
    ASSERT_GT(plain.samples.size(), 50u);
    float largest = 0, lateLargest = 0;
    for (size_t i = 0; i < plain.samples.size(); ++i) {
        const float d = glm::length(plain.samples[i] - Vec2(10, 20));
        // The strength of 30 limits the distance from home, with a little room for float rounding.
        EXPECT_LE(d, 30.001f);
        largest = std::max(largest, d);
        // Looks at the last tenth only. With 59 samples the limit is 59 * 9 / 10 = 53 in integer
        // arithmetic, so the samples from 54 on count.
        if (i > plain.samples.size() * 9 / 10) lateLargest = std::max(lateLargest, d);
    }
    EXPECT_GT(largest, 15);
    EXPECT_LT(lateLargest, largest / 3);  // fades out
    EXPECT_EQ(plain.end, Vec2(10, 20));

    const ShakeRun again = runShake(rt, tweens, rect, false, true);
    EXPECT_EQ(again.samples, plain.samples);  // the seeded source makes it repeatable

    // Fading is off, so the offsets keep their size and whole coordinates must come from the
    // snapping.
    const ShakeRun snapped = runShake(rt, tweens, rect, true, false);
    for (const Vec2& p : snapped.samples) {
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
    }
}

} // namespace
