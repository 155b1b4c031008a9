/*
 * Tests how a sky material becomes a SkyLook, and where and when the ad overlay shows an ad. The
 * sky tests set material properties and read them back through skyLookOf() or, by way of the
 * render settings, currentSky(). The banner tests call the static bannerRect() with sizes, anchors
 * and screens and compare rectangles. The last test takes a rewarded ad from loading to closing,
 * calling overlay.update() after each change so that the overlay takes up the ad's state.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/graphics/ad_overlay.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/graphics/sky_look.h"
#include "engine/platform/ads/ads_sdk.h"
#include "engine/platform/ads/rewarded_ad.h"
#include "engine/platform/render_settings.h"

namespace engine {
namespace {

TEST(SkyLook, ReadsTheSkyMaterialAndKeepsTheDaySkyForMissingProperties) {
    SkyLook day;
    Material night("materials/night_sky.json");
    night.setColor("_Tint", {0.02f, 0.03f, 0.1f, 1});
    // 725 is two full turns and 5 degrees, so a wrapped angle would read 5.
    night.setFloat("_Rotation", 725);
    night.setFloat("_Stars", 1);
    SkyLook look = skyLookOf(&night);
    EXPECT_EQ(look.top, (Color{0.02f, 0.03f, 0.1f, 1})) << "_Tint stands for the top colour";
    EXPECT_FLOAT_EQ(look.rotationDegrees, 725) << "the angle is not wrapped";
    EXPECT_FLOAT_EQ(look.stars, 1);
    EXPECT_EQ(look.horizon, day.horizon);
    night.setColor("_TopColor", {0, 0, 0.2f, 1});
    EXPECT_EQ(skyLookOf(&night).top, (Color{0, 0, 0.2f, 1})) << "_TopColor wins over _Tint";
    EXPECT_EQ(skyLookOf(nullptr).top, day.top);
}

TEST(SkyLook, FollowsTheRenderSettingsSkyAsItTurns) {
    Runtime rt;
    EXPECT_EQ(currentSky(rt).rotationDegrees, 0) << "no settings: the plain day sky";
    auto sky = std::make_shared<Material>("materials/day_sky.json");
    // The settings share this material, so the later setFloat calls are seen without assigning it
    // again.
    rt.service<RenderSettings>().skybox = sky;
    sky->setFloat("_Rotation", 12.5f);
    EXPECT_FLOAT_EQ(currentSky(rt).rotationDegrees, 12.5f);
    sky->setFloat("_Rotation", 40);
    EXPECT_FLOAT_EQ(currentSky(rt).rotationDegrees, 40);
}

struct BannerCase {
    ads::AdPosition position;
    ads::AdSize size;
    Rect expected; // on a 1280×720 screen: 1 pixel per dp
};
// Googletest finds this by argument-dependent lookup and prints it for a failing case instead of
// raw bytes.
void PrintTo(const BannerCase& c, std::ostream* os) {
    *os << c.expected.size.x << "x" << c.expected.size.y << " at " << c.expected.min.x << "," << c.expected.min.y;
}

class BannerRectTest : public ::testing::TestWithParam<BannerCase> {};

TEST_P(BannerRectTest, SitsAtItsAnchor) {
    const BannerCase& c = GetParam();
    EXPECT_EQ(AdOverlay::bannerRect(c.size, c.position, {1280, 720}), c.expected);
}

// Y grows upwards, so Top means a high min.y: 720 - 50 = 670. Centring halves what is left over:
// (1280 - 320) / 2 = 480 for the banner, and (1280 - 300) / 2 = 490 by (720 - 250) / 2 = 235 for
// the rectangle.
INSTANTIATE_TEST_SUITE_P(
    Anchors, BannerRectTest,
    ::testing::Values(BannerCase{ads::AdPosition::Top, ads::AdSize::banner(), Rect{{480, 670}, {320, 50}}},
                      BannerCase{ads::AdPosition::Top, ads::AdSize::smartBanner(), Rect{{0, 670}, {1280, 50}}},
                      BannerCase{ads::AdPosition::Bottom, ads::AdSize::banner(), Rect{{480, 0}, {320, 50}}},
                      BannerCase{ads::AdPosition::BottomRight, ads::AdSize::mediumRectangle(), Rect{{980, 0}, {300, 250}}},
                      BannerCase{ads::AdPosition::TopLeft, ads::AdSize::banner(), Rect{{0, 670}, {320, 50}}},
                      BannerCase{ads::AdPosition::Center, ads::AdSize::mediumRectangle(), Rect{{490, 235}, {300, 250}}}));

// An ad grows with the game's canvases (laid out for 1280×720, expanding to other shapes) on every
// shape of screen, so it keeps its place among the panels laid out clear of it.
TEST(AdOverlay, AnAdScalesWithTheCanvasesOnEveryShapeOfScreen) {
    Runtime rt;
    Scene& scene = rt.createScene("ui");
    GameObject& o = scene.createObject("Canvas", std::make_unique<RectTransform>());
    Canvas& canvas = o.addComponent<Canvas>();
    canvas.setScaleMode(ScaleMode::Expand);
    canvas.setReferenceResolution({1280, 720});
    for (Vec2 screen : {Vec2{1280, 720}, Vec2{1920, 1080}, Vec2{1280, 800}, Vec2{2560, 1080}, Vec2{1024, 768}}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        Rect medium = AdOverlay::bannerRect(ads::AdSize::mediumRectangle(), ads::AdPosition::BottomRight, screen);
        // The expected scale comes from a real canvas, which ties the overlay's own arithmetic to
        // it. At 1920×1080 both axes are 1.5 times the reference, so the 300×250 ad should measure
        // 450×375.
        float k = canvas.scaleFactor(screen);
        EXPECT_NEAR(medium.size.x, 300 * k, 0.01f);
        EXPECT_NEAR(medium.size.y, 250 * k, 0.01f);
        EXPECT_NEAR(medium.max().x, screen.x, 0.01f) << "in its corner";
        Rect top = AdOverlay::bannerRect(ads::AdSize::smartBanner(), ads::AdPosition::Top, screen);
        EXPECT_NEAR(top.size.y, 50 * k, 0.01f);
    }
}

TEST(AdOverlay, ABannerLargerThanTheScreenIsClippedToIt) {
    // Centred without clipping, 2000 pixels on a 1280 screen would begin at -360.
    Rect r = AdOverlay::bannerRect(ads::AdSize{2000, 50, false}, ads::AdPosition::Top, {1280, 720});
    EXPECT_EQ(r.size.x, 1280);
    EXPECT_EQ(r.min.x, 0);
}

TEST(AdOverlay, RewardedCountdownRunsFromWhenTheAdAppearedUntilItPays) {
    Runtime rt;
    auto& sdk = ads::AdsSdk::of(rt);
    auto ad = ads::RewardedAd::create(sdk, "unit-rewarded");
    ad->loadAd(ads::AdRequest{});
    rt.runFor(1.0);
    ASSERT_TRUE(ad->isLoaded()) << "the simulated network fills after half a second";
    AdOverlay& overlay = AdOverlay::of(rt);
    overlay.update(rt);
    EXPECT_FALSE(overlay.front());
    ad->show();
    rt.step();
    overlay.update(rt);
    // Read with no step since update() saw the ad, so it matches the start the overlay keeps.
    double shown = rt.time().realtimeSinceStartup();
    ASSERT_TRUE(overlay.front());
    EXPECT_EQ(overlay.rewardCountdown(shown), 5);
    // Seconds left are rounded up: 4.5 reads 5, 0.8 reads 1, and 0 is reached only at the full
    // five seconds.
    EXPECT_EQ(overlay.rewardCountdown(shown + 0.5), 5);
    EXPECT_EQ(overlay.rewardCountdown(shown + 4.2), 1);
    EXPECT_EQ(overlay.rewardCountdown(shown + 5), 0);
    rt.runFor(2.0);
    overlay.update(rt);
    EXPECT_EQ(overlay.rewardCountdown(rt.time().realtimeSinceStartup()), 3) << "the same ad keeps its start";
    ASSERT_TRUE(sdk.network().watchToEnd());
    overlay.update(rt);
    EXPECT_EQ(overlay.rewardCountdown(rt.time().realtimeSinceStartup()), 0) << "paid: nothing left to count";
    // Closing is a step of its own after the reward, and it is what empties front().
    ASSERT_TRUE(sdk.network().close());
    overlay.update(rt);
    EXPECT_FALSE(overlay.front());
}

} // namespace
} // namespace engine
