/*
 * Checks how pointer and keyboard input reach a full-screen ad. Each test loads and shows an ad on
 * a real runtime, feeds input through the engine's Input, and advances by frames that step the
 * runtime first and handle ad input second. The results are read back from the ad network, the
 * UI's blocked state and the reward event.
 */
#include <gtest/gtest.h>

#include "app/ad_input.h"
#include "engine/core/runtime.h"
#include "engine/graphics/ad_overlay.h"
#include "engine/platform/ads/ads_sdk.h"
#include "engine/platform/ads/interstitial_ad.h"
#include "engine/platform/ads/rewarded_ad.h"
#include "engine/ui/input.h"
#include "engine/ui/ui_system.h"

namespace coachline {
namespace {

// The references are all looked up from rt, and members are initialised in declaration order, so
// rt has to stay first.
struct AdInputFixture : ::testing::Test {
    engine::Runtime rt;
    engine::ads::AdsSdk& sdk = engine::ads::AdsSdk::of(rt);
    engine::Input& input = engine::Input::of(rt);
    engine::UiSystem& ui = engine::UiSystem::of(rt);

    // One desktop frame: the game's frame, then what the player did to the ads.
    void frame() {
        rt.step();
        handleAdInput(rt);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Worked out from the current screen size, so a click hits the button whatever size the UI
    // reports.
    engine::Vec2 closeButton() { return engine::AdOverlay::closeButtonRect(ui.screenSize()).center(); }
};

TEST_F(AdInputFixture, ClickOnTheCloseButtonClosesTheAdAndGameButtonsWaitUntilThen) {
    auto ad = engine::ads::InterstitialAd::create(sdk, "unit/i");
    ad->loadAd({});
    // Gives the load simulated time to finish before show() is called.
    rt.runFor(1);
    ad->show();
    frame();
    ASSERT_TRUE(sdk.network().fullScreenAd());
    EXPECT_TRUE(ui.blocked());

    input.setPointer({10, 10}, true); // elsewhere on the ad: nothing happens
    frame();
    input.setPointer({10, 10}, false);
    frame();
    EXPECT_TRUE(sdk.network().fullScreenAd());

    // The press alone closes the ad; the game's buttons are checked only after the release has had
    // its own frame.
    input.setPointer(closeButton(), true);
    frame();
    EXPECT_FALSE(sdk.network().fullScreenAd());
    input.setPointer(closeButton(), false);
    frame();
    EXPECT_FALSE(ui.blocked());
}

TEST_F(AdInputFixture, EscapeClosesTheAd) {
    auto ad = engine::ads::InterstitialAd::create(sdk, "unit/i");
    ad->loadAd({});
    rt.runFor(1);
    ad->show();
    frame();
    input.pressKey("escape");
    frame();
    EXPECT_FALSE(sdk.network().fullScreenAd());
}

TEST_F(AdInputFixture, ARewardedAdPaysWhenItsCountdownHasRunOutAndNotBefore) {
    auto ad = engine::ads::RewardedAd::create(sdk, "unit/r");
    int rewards = 0;
    ad->onUserEarnedReward.subscribe([&](const engine::ads::Reward&) { ++rewards; });
    ad->loadAd({});
    rt.runFor(1);
    ad->show();
    // Nothing is paid after 240 frames and exactly one reward after 360, so the countdown has to
    // end between the two.
    frames(60 * 4);
    EXPECT_EQ(rewards, 0);
    frames(60 * 2);
    EXPECT_EQ(rewards, 1);
    ASSERT_TRUE(sdk.network().fullScreenAd());
    input.setPointer(closeButton(), true);
    // The pointer stays down for a second frame, and closing the ad must not pay again.
    frames(2);
    EXPECT_FALSE(sdk.network().fullScreenAd());
    EXPECT_EQ(rewards, 1);
}

} // namespace
} // namespace coachline
