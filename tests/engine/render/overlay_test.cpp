/*
 * Draws the town with its HUD and ads offscreen and judges the result by counting or averaging
 * pixels, so buttons, text and ads are tested through the finished picture. The tests build a
 * TownScene, change a component or load an ad, let the runtime step or run where the change needs
 * it, then render and look at chosen regions. Many of those regions come from the layout code
 * itself, through screenRect and AdOverlay, so they move with it.
 */
#include <gtest/gtest.h>

#include "engine/core/console.h"
#include "engine/graphics/ad_overlay.h"
#include "engine/graphics/camera.h"
#include "engine/platform/ads/ads_sdk.h"
#include "engine/platform/ads/banner_view.h"
#include "engine/platform/ads/rewarded_ad.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "render_fixture.h"

namespace engine::test {
namespace {

// Colour tests on a pixel's first three bytes, red, green and blue from 0 to 255; the wide margins
// leave room for shading and softened edges.
bool bright(const uint8_t* c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; }
bool reddish(const uint8_t* c) { return c[0] > 150 && c[1] < 80 && c[2] < 80; }
bool frameYellow(const uint8_t* c) { return c[0] > 200 && c[1] > 150 && c[2] < 60; }

constexpr Vec2 kScreen{RenderTest::kWidth, RenderTest::kHeight};

class Overlays : public RenderTest {};

TEST_F(Overlays, ButtonSinksAndDarkensWhileHeld) {
    TownScene town(false);
    GameObject& horn = town.uiObject("Horn", *town.canvas, {1, 0}, {1, 0}, {1, 0}, {-40, 40}, {200, 200});
    horn.addComponent<Image>().setColor({1, 1, 1, 1});
    horn.addComponent<Button>();
    Rect r = TownScene::rect(horn).screenRect(kScreen);
    Region inner = regionOf(r, kHeight);
    // A strip two pixels wide just inside the left edge: when the button shrinks, it shows what
    // lies behind instead of the button's face.
    Region edge{inner.x0 + 1, inner.y0 + 1, inner.x0 + 3, inner.y1 - 1};
    Picture up = render(town.rt, "button_up");
    Input& input = Input::of(town.rt);
    input.setPointer(r.center(), true);
    // A step lets the button see the pointer before it is drawn.
    town.rt.step();
    ASSERT_TRUE(horn.getComponent<Button>()->isPressed());
    Picture down = render(town.rt, "button_down");
    // Ten pixels square at the centre, which the shrinking leaves covered, so only the darkening
    // changes it.
    Region middle{(inner.x0 + inner.x1) / 2 - 5, (inner.y0 + inner.y1) / 2 - 5, (inner.x0 + inner.x1) / 2 + 5, (inner.y0 + inner.y1) / 2 + 5};
    EXPECT_LT(meanLuma(down, middle), meanLuma(up, middle) - 20) << "darker while held";
    EXPECT_GT(difference(up, down, edge), 20) << "its edge moved in: the press shows by shape too";
    input.setPointer(r.center(), false);
    town.rt.step();
    Picture released = render(town.rt, "button_released");
    EXPECT_LT(difference(up, released, inner), 0.5f);
}

TEST_F(Overlays, RichTextColoursItsTaggedWords) {
    TownScene town(false);
    Text& t = *town.label->getComponent<Text>();
    t.setText("<color=#ff0000>STOP</color> GO");
    Region panel = regionOf(TownScene::rect(*town.panel).screenRect(kScreen), kHeight);
    Picture p = render(town.rt, "rich_text");
    EXPECT_GT(countPixels(p, panel, reddish), 60) << "the tagged word is red";
    EXPECT_GT(countPixels(p, panel, bright), 60) << "the rest keeps the label's white";
    t.setRichText(false);
    Picture plain = render(town.rt, "rich_text_off");
    EXPECT_EQ(countPixels(plain, panel, reddish), 0) << "without rich text the tags are shown, not applied";
}

TEST_F(Overlays, LabelsUseTheirFontFromTheAssetsAndAMissingFontIsReported) {
    TownScene town(false);
    Text& t = *town.label->getComponent<Text>();
    Region panel = regionOf(TownScene::rect(*town.panel).screenRect(kScreen), kHeight);
    int regular = countPixels(render(town.rt, "font_default"), panel, bright);
    t.setFont(std::make_shared<Font>("fonts/DejaVuSans-Bold.ttf"));
    int bold = countPixels(render(town.rt, "font_bold"), panel, bright);
    EXPECT_GT(bold, regular + 50) << "bold strokes cover more of the panel";
    // Captured only from here, after both good fonts have drawn, so the count below holds the
    // missing font's lines alone.
    ConsoleCapture console;
    t.setFont(std::make_shared<Font>("fonts/missing.ttf"));
    EXPECT_EQ(countPixels(render(town.rt, "font_missing"), panel, bright), 0);
    bool named = false;
    for (const auto& line : console.lines()) named = named || line.find("fonts/missing.ttf") != std::string::npos;
    EXPECT_TRUE(named) << "the console names the missing font";
    // A second frame with the same font: a report per frame would bring the count to two.
    render(town.rt, "font_missing_again");
    EXPECT_EQ(console.lines().size(), 1u) << "reported once, not every frame";
}

// A banner across the whole width hides the world under it entirely (the renderer does not draw the
// world there at all), at the top or the bottom edge, and the world shows right up to it.
TEST_F(Overlays, AFullWidthBannerIsOpaqueAndTheWorldShowsUpToIt) {
    for (ads::AdPosition position : {ads::AdPosition::Top, ads::AdPosition::Bottom}) {
        SCOPED_TRACE(position == ads::AdPosition::Top ? "top" : "bottom");
        TownScene town(false);
        GameObject& eye = town.scene->createObject("RedCamera");
        Camera& cam = eye.addComponent<Camera>();
        // The highest depth is the view, so this camera replaces the town's own. Its red of 0.9
        // comes out near 230 and its other channels near 13, so a world pixel passes reddish.
        cam.depth = 5;
        cam.clearFlags = CameraClear::SolidColor;
        cam.backgroundColor = {0.9f, 0.05f, 0.05f, 1};
        eye.transform().setEulerAngles({-80, 0, 0}); // into empty air
        // The HUD panel could cover some of the red next to the banner and spoil the exact count.
        town.panel->setActive(false);
        auto banner = ads::BannerView::create(ads::AdsSdk::of(town.rt), "unit-smart", ads::AdSize::smartBanner(), position);
        banner->loadAd(ads::AdRequest{});
        town.rt.runFor(1.0);
        ASSERT_TRUE(banner->isVisible());
        Region b = regionOf(AdOverlay::bannerRect(ads::AdSize::smartBanner(), position, kScreen), kHeight);
        Picture p = render(town.rt, position == ads::AdPosition::Top ? "ad_smart_banner_top" : "ad_smart_banner_bottom");
        EXPECT_EQ(countPixels(p, b, reddish), 0) << "no world inside the banner";
        // The two rows touching the banner on its inner side: below it at the top, above it at the
        // bottom. Region ends are exclusive, so a full match is kWidth * 2 pixels.
        Region beside = position == ads::AdPosition::Top ? Region{0, b.y1, kWidth, b.y1 + 2} : Region{0, b.y0 - 2, kWidth, b.y0};
        EXPECT_EQ(countPixels(p, beside, reddish), kWidth * 2) << "the world right next to it";
    }
}

TEST_F(Overlays, BannerAtItsAnchorAndFullScreenAdWithCloseButtonAndCountdown) {
    TownScene town(false);
    auto& sdk = ads::AdsSdk::of(town.rt);
    auto banner = ads::BannerView::create(sdk, "unit-banner", ads::AdSize::banner(), ads::AdPosition::Top);
    banner->loadAd(ads::AdRequest{});
    town.rt.runFor(1.0);
    ASSERT_TRUE(banner->isVisible());
    Rect bannerRect = AdOverlay::bannerRect(ads::AdSize::banner(), ads::AdPosition::Top, kScreen);
    Region b = regionOf(bannerRect, kHeight);
    Picture withBanner = render(town.rt, "ad_banner_top");
    // Two rows along the top edge hold twice the width in pixels; more than one width of them must
    // be frame colour.
    EXPECT_GT(countPixels(withBanner, Region{b.x0, b.y0, b.x1, b.y0 + 2}, frameYellow), (b.x1 - b.x0)) << "its frame";
    EXPECT_GT(countPixels(withBanner, b, bright), 20) << "its label";
    Region below{b.x0, b.y1 + 4, b.x1, b.y1 + 20};
    EXPECT_EQ(countPixels(withBanner, below, frameYellow), 0) << "nothing of it below its rectangle";
    banner->hide();
    EXPECT_EQ(countPixels(render(town.rt, "ad_banner_hidden"), b, frameYellow), 0);

    auto ad = ads::RewardedAd::create(sdk, "unit-rewarded");
    ad->loadAd(ads::AdRequest{});
    town.rt.runFor(1.0);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    town.rt.step();
    Picture shown = render(town.rt, "ad_rewarded");
    // The ground's green tells whether the game shows: under 100 while the ad covers it, over 120
    // once the ad is closed.
    Region ground{200, 330, 440, 358};
    EXPECT_LT(meanColor(shown, ground).g, 100) << "the ad covers the game";
    Region close = regionOf(AdOverlay::closeButtonRect(kScreen), kHeight);
    EXPECT_GT(countPixels(shown, close, bright), (close.x1 - close.x0) * (close.y1 - close.y0) / 2) << "a close button";
    Region countdown{0, static_cast<int>(kHeight * 0.78f), kWidth, static_cast<int>(kHeight * 0.9f)};
    // Kept as the measure for later: with 200 bright pixels now, at most 49 may remain once the
    // reward is earned.
    int countdownInk = countPixels(shown, countdown, bright);
    EXPECT_GT(countdownInk, 40) << "the countdown to the reward";
    // The reward is earned while the ad is still open, so the next picture shows the ad without
    // its countdown; the game comes back only after close().
    ASSERT_TRUE(sdk.network().watchToEnd());
    Picture paid = render(town.rt, "ad_rewarded_paid");
    EXPECT_LT(countPixels(paid, countdown, bright), countdownInk / 4) << "no countdown once the reward is earned";
    ASSERT_TRUE(sdk.network().close());
    Picture closed = render(town.rt, "ad_closed");
    EXPECT_GT(meanColor(closed, ground).g, 120) << "the game shows again";
}

} // namespace
} // namespace engine::test
