/*
 * Checks how a canvas turns a screen size into a scale factor, and how a RectTransform turns
 * anchors, pivot, position and size into a rectangle in screen pixels. Dividing the screen size by
 * the factor gives the canvas size in its own units; elements are laid out in those units and
 * multiplied back by the factor. The expected values are worked out by hand in canvas units or
 * pixels and compared with a small tolerance. Nothing here steps a frame: the rectangles are
 * computed on request for the screen size passed in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/ui/ui.h"
#include "ui_fixture.h"

namespace engine::test {
namespace {

void expectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    // Adds the case name to a failure of any of the four checks below.
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f);
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f);
    EXPECT_NEAR(actual.size.x, expected.size.x, 1e-3f);
    EXPECT_NEAR(actual.size.y, expected.size.y, 1e-3f);
}

struct ScaleCase {
    Vec2 screen;
    float match;
    float factor;
};

// The factor is the width ratio to the power (1 - match) times the height ratio to the power
// match. For 2560 x 720 the ratios are 2 and 1, so match 0.5 gives the square root of 2, about
// 1.414, where a plain average would give 1.5.
TEST_F(UiFixture, ScaleWithScreenSizeBlendsWidthAndHeightInLogSpace) {
    Canvas& canvas = *canvasObject.getComponent<Canvas>();
    canvas.setScaleMode(ScaleMode::ScaleWithScreenSize);
    canvas.setReferenceResolution({1280, 720});
    const ScaleCase cases[] = {
        {{1280, 720}, 0.5f, 1.0f},
        {{2560, 1440}, 0.5f, 2.0f},
        {{640, 360}, 0.0f, 0.5f},
        {{2560, 720}, 0.0f, 2.0f},          // width only
        {{2560, 720}, 1.0f, 1.0f},          // height only
        {{2560, 720}, 0.5f, std::sqrt(2.0f)},
        {{1280, 1440}, 0.5f, std::sqrt(2.0f)},
        {{2560, 720}, 3.0f, 1.0f},          // match past 1 counts as 1
    };
    for (const ScaleCase& c : cases) {
        canvas.setMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas.scaleFactor(c.screen), c.factor, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    // A constant factor ignores the screen size and the reference resolution set above.
    canvas.setScaleMode(ScaleMode::ConstantPixelSize);
    canvas.setConstantScaleFactor(1.5f);
    EXPECT_FLOAT_EQ(canvas.scaleFactor({2560, 720}), 1.5f);
}

// Expanding, the canvas is never smaller than its reference either way: the screen's tighter
// side sets the scale and the other side gains room.
TEST_F(UiFixture, AnExpandingCanvasKeepsAtLeastItsReferenceEitherWay) {
    Canvas& canvas = *canvasObject.getComponent<Canvas>();
    canvas.setScaleMode(ScaleMode::Expand);
    canvas.setReferenceResolution({1280, 720});
    struct Case {
        Vec2 screen;
        float factor;
    };
    // The factor is the smaller of the two ratios. 1024 x 768 gives 0.8 in width and about 1.07 in
    // height, so 0.8 is used and the canvas becomes 1280 x 960 units.
    const Case cases[] = {
        {{1280, 720}, 1.0f},
        {{1920, 1080}, 1.5f},
        {{1280, 800}, 1.0f},   // 16:10: taller, the width sets it
        {{2560, 1080}, 1.5f},  // 21:9: wider, the height sets it
        {{1024, 768}, 0.8f},   // 4:3
    };
    for (const Case& c : cases) {
        float k = canvas.scaleFactor(c.screen);
        EXPECT_NEAR(k, c.factor, 1e-4f) << c.screen.x << "x" << c.screen.y;
        // The tolerance covers rounding in the division, which may land just under the reference.
        EXPECT_GE(c.screen.x / k, 1280 - 1e-3f);
        EXPECT_GE(c.screen.y / k, 720 - 1e-3f);
    }
}

// One element placed by anchors, pivot, position and size, with its rectangle in canvas units
// for a canvas of size `c`.
struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    std::function<Rect(Vec2 c)> expected;
};

TEST_F(UiFixture, ElementsKeepTheirPlaceAcrossScreenSizes) {
    Canvas& canvas = *canvasObject.getComponent<Canvas>();
    canvas.setScaleMode(ScaleMode::ScaleWithScreenSize);
    canvas.setReferenceResolution({1280, 720});
    // Match 1 follows the height alone, which lets the loop below use screen.y / 720 as the
    // factor.
    canvas.setMatchWidthOrHeight(1);

    // The lower-left corner is the anchor point plus the position minus pivot times size. For the
    // pedal that is c.x - 100 - 60 = c.x - 160 across and 100 - 60 = 40 up. Where the anchors are
    // apart, the size is added to the span between them, so -40 leaves 20 units free on each side.
    const LayoutCase layouts[] = {
        {"stretch full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, [](Vec2 c) { return Rect{{0, 0}, c}; }},
        {"stretch inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, [](Vec2 c) { return Rect{{20, 10}, c - Vec2(40, 20)}; }},
        {"lower-left point", {0, 0}, {0, 0}, {0, 0}, {20, 10}, {100, 50}, [](Vec2) { return Rect{{20, 10}, {100, 50}}; }},
        {"upper-right point, pivot at its corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100},
         [](Vec2 c) { return Rect{c - Vec2(210, 110), {200, 100}}; }},
        {"centre, centred pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 60},
         [](Vec2 c) { return Rect{c * 0.5f - Vec2(50, 30), {100, 60}}; }},
        {"bottom bar stretched in x", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {-100, 80},
         [](Vec2 c) { return Rect{{50, 5}, {c.x - 100, 80}}; }},
        {"lower-right pedal", {1, 0}, {1, 0}, {0.5f, 0.5f}, {-100, 100}, {120, 120},
         [](Vec2 c) { return Rect{{c.x - 160, 40}, {120, 120}}; }},
    };
    const Vec2 screens[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {800, 600}};

    for (const LayoutCase& l : layouts) {
        // Position and size are stored relative to the anchors and pivot, so they still hold when
        // those are replaced afterwards.
        GameObject& o = element(l.name, canvasObject, l.position, l.size);
        RectTransform& r = rectOf(o);
        r.setAnchorMin(l.anchorMin);
        r.setAnchorMax(l.anchorMax);
        r.setPivot(l.pivot);
        for (Vec2 screen : screens) {
            float k = screen.y / 720;
            // On 800 x 600 the factor is 600 / 720, so the canvas measures 960 x 720 units.
            Rect units = l.expected(screen / k);
            expectRect(r.screenRect(screen), Rect{units.min * k, units.size * k},
                       std::string(l.name) + " on " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        }
    }
}

TEST_F(UiFixture, ChildrenLayOutInsideTheirScaledParent) {
    GameObject& panel = element("Panel", canvasObject, {100, 100}, {400, 200});
    // Scaling leaves the panel's own size at 400 x 200 units; its children are laid out in that
    // space and doubled along with it.
    panel.transform().setLocalScale({2, 2, 1});
    GameObject& fill = overlay("Fill", panel);
    rectOf(fill).setPivot({0.5f, 0.5f});
    rectOf(fill).setSizeDelta({-20, -20}); // 10 units in on each side around a centred pivot
    GameObject& corner = element("Corner", panel, {10, 20}, {30, 40});

    // the panel grows around its pivot (its lower-left corner here)
    expectRect(rectOf(panel).screenRect(kScreen), Rect{{100, 100}, {800, 400}}, "panel");
    // The 10 units of inset become 20 pixels: 100 + 20 = 120 for the corner, and 800 - 40 = 760 by
    // 400 - 40 = 360 for the size.
    expectRect(rectOf(fill).screenRect(kScreen), Rect{{120, 120}, {760, 360}}, "stretched child");
    // The corner is at 100 + 2 x 10 = 120 and 100 + 2 x 20 = 140.
    expectRect(rectOf(corner).screenRect(kScreen), Rect{{120, 140}, {60, 80}}, "point child");
    EXPECT_EQ(rectOf(corner).scaleToScreen(kScreen), Vec2(2, 2));
}

TEST_F(UiFixture, ElementOutsideAnyCanvasLaysOutOnTheScreen) {
    GameObject& loose = scene.createObject("Loose", std::make_unique<RectTransform>());
    RectTransform& r = rectOf(loose);
    r.setAnchorMin({1, 0});
    r.setAnchorMax({1, 0});
    r.setPivot({1, 0});
    r.setSizeDelta({50, 50});
    // With the pivot on its right edge, the element starts at 1280 - 50 = 1230.
    expectRect(r.screenRect(kScreen), Rect{{1230, 0}, {50, 50}}, "lower-right of the screen");
}

TEST_F(UiFixture, CopiesKeepTheirLayout) {
    registerUiComponents();
    GameObject& coin = element("Coin", canvasObject, {30, 40}, {16, 16});
    rectOf(coin).setAnchorMin({1, 1});
    rectOf(coin).setAnchorMax({1, 1});
    GameObject& copy = rt.instantiate(coin, &canvasObject.transform());
    // The copy has to come back with a RectTransform; a plain transform would have lost the
    // anchors and size.
    auto* rect = dynamic_cast<RectTransform*>(&copy.transform());
    ASSERT_NE(rect, nullptr);
    expectRect(rect->screenRect(kScreen), rectOf(coin).screenRect(kScreen), "copy");
    EXPECT_EQ(rect->anchorMin(), Vec2(1, 1));
}

} // namespace
} // namespace engine::test
