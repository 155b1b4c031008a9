/*
 * Checks the prompt that offers a rewarded interstitial. Opening it starts a five-second
 * countdown, and the ad begins when the count runs out or the player accepts, while a decline
 * cancels it. Most tests use a rig with ads loaded and the time scale at zero, so the count has to
 * follow real time. They open the offer, advance the clock or click a button, then finish the ad
 * through the network with watchToEnd and close. One reward counter shows whether the player was
 * paid, and how often.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/game/ads/ads_rig.h"

namespace game::testing {
namespace {

using engine::ads::AdFormat;

// The facade started, every full-screen ad loaded, the game paused as after a won level.
struct PromptRig : AdsRig {
    int rewards = 0;

    PromptRig() {
        startControllers();
        rt.runFor(1);
        rt.time().setTimeScale(0);
    }
    void open(bool interstitialOnDecline = true) {
        // The callback captures this rig by address, so the rig must stay in place while an offer
        // is pending. Every call raises the same counter, which exposes a double payment.
        ads->ShowRewardedIntersitital([this] { ++rewards; }, "GET 2X COINS", interstitialOnDecline);
    }
    // Also false when a parent object is inactive, unlike activeSelf, which reads the panel's own
    // switch.
    bool panelOpen() const { return prompt->gameObject().activeInHierarchy(); }
};

TEST(Prompt, StartsHiddenWhenTheFacadeIsEnabled) {
    AdsRig rig;
    // Checked before the controllers start, so the panel must already be hidden once the rig is
    // built.
    EXPECT_FALSE(rig.prompt->gameObject().activeSelf());
}

TEST(Prompt, CountsFiveSecondsOfRealTimeWhilePausedThenShowsTheAd) {
    PromptRig rig;
    rig.open();
    ASSERT_TRUE(rig.panelOpen());
    EXPECT_EQ(rig.offerText->text(), "GET 2X COINS");

    // (seconds since opening, counter text) at every change
    std::vector<std::pair<double, std::string>> seen{{0, rig.counterText->text()}};
    const double opened = rig.rt.time().realtimeSinceStartup();
    const double scaledAtOpen = rig.rt.time().time();
    // The ten-second limit ends the loop if the panel never closes; the checks below then fail
    // instead of the test hanging.
    while (rig.panelOpen() && rig.rt.time().realtimeSinceStartup() - opened < 10) {
        rig.rt.step();
        if (rig.counterText->text() != seen.back().second)
            seen.emplace_back(rig.rt.time().realtimeSinceStartup() - opened, rig.counterText->text());
    }
    const double closedAfter = rig.rt.time().realtimeSinceStartup() - opened;
    const std::vector<std::string> expected{"Ads Starting in 5 sec", "Ads Starting in 4 sec", "Ads Starting in 3 sec",
                                            "Ads Starting in 2 sec", "Ads Starting in 1 sec"};
    // Has to hold before the loop, which indexes both lists with the same i.
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].second, expected[i]);
        // Text i is due i seconds after opening, so "4 sec" belongs at 1.0. The tolerance is one
        // and a half frames at 60 per second, or 0.025 s.
        EXPECT_NEAR(seen[i].first, static_cast<double>(i), 1.5 / 60) << expected[i];
    }
    // The last text stays a full second too: "1 sec" appears at 4.0 and the panel closes at 5.0.
    EXPECT_NEAR(closedAfter, 5.0, 1.5 / 60);
    EXPECT_FALSE(rig.panelOpen());
    EXPECT_TRUE(rig.onScreen(AdFormat::RewardedInterstitial));
    // Scaled time has not moved since the opening, so the count cannot have used it.
    EXPECT_EQ(rig.rt.time().time(), scaledAtOpen);

    // Showing the ad pays nothing; the reward is counted after it has been watched and closed.
    EXPECT_EQ(rig.rewards, 0);
    rig.net().watchToEnd();
    rig.net().close();
    EXPECT_EQ(rig.rewards, 1);
}

TEST(Prompt, AcceptStartsTheAdAtOnce) {
    PromptRig rig;
    rig.open();
    rig.rt.runFor(2);
    rig.watchButton->click();
    EXPECT_FALSE(rig.panelOpen());
    EXPECT_TRUE(rig.onScreen(AdFormat::RewardedInterstitial));
    // The prompt lets go of the callback once it has accepted, so a later press has nothing left
    // to hand over.
    EXPECT_EQ(rig.prompt->callback, nullptr);
    // Three seconds of the count were left at the click; ten are enough to reveal a countdown that
    // was not stopped.
    rig.rt.runFor(10); // the countdown is over: no second request
    rig.net().watchToEnd();
    rig.net().close();
    rig.rt.runFor(2);
    EXPECT_FALSE(rig.net().fullScreenAd());
    EXPECT_EQ(rig.rewards, 1);
}

struct DeclineCase {
    const char* name;
    bool interstitialOnDecline;
    bool interstitialLoaded;
    // True when an interstitial was asked for and one is available; with either missing, the
    // decline just closes the panel.
    bool interstitialShown;
};
void PrintTo(const DeclineCase& c, std::ostream* os) { *os << c.name; }

class Decline : public ::testing::TestWithParam<DeclineCase> {};

TEST_P(Decline, ClosesThePanelAndNeverPays) {
    const DeclineCase& c = GetParam();
    PromptRig rig;
    // "Not loaded" is staged by detaching the facade's interstitial controller, not by making its
    // loads fail.
    if (!c.interstitialLoaded) rig.ads->inter = nullptr;
    rig.open(c.interstitialOnDecline);
    rig.rt.runFor(1);
    rig.noThanksButton->click();
    EXPECT_FALSE(rig.panelOpen());
    EXPECT_EQ(rig.onScreen(AdFormat::Interstitial), c.interstitialShown);
    rig.rt.runFor(10); // the countdown never ends in a request
    EXPECT_FALSE(rig.onScreen(AdFormat::RewardedInterstitial));
    // If an interstitial is up, it is watched to its end here, which must not count as earning the
    // reward.
    rig.net().watchToEnd();
    rig.net().close();
    EXPECT_EQ(rig.rewards, 0);

    // an accept that arrives after the decline does nothing
    rig.prompt->yesButtonpressed();
    // The handler was called directly because the closed panel's button is out of reach.
    EXPECT_FALSE(rig.net().fullScreenAd());
    EXPECT_EQ(rig.rewards, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Decline,
                         ::testing::Values(DeclineCase{"NoInterstitialAsked", false, true, false},
                                           DeclineCase{"InterstitialShown", true, true, true},
                                           DeclineCase{"InterstitialAskedNoneLoaded", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Prompt, ReopeningRestartsTheCountdownFromFive) {
    PromptRig rig;
    // Passing false keeps the decline below from putting an interstitial on screen in the middle
    // of the test.
    rig.open(false);
    rig.rt.runFor(2);
    EXPECT_EQ(rig.counterText->text(), "Ads Starting in 3 sec");
    rig.noThanksButton->click();
    rig.rt.runFor(1);

    rig.open(false);
    EXPECT_EQ(rig.counterText->text(), "Ads Starting in 5 sec");
    EXPECT_FALSE(rig.prompt->nothankspressed);
    // The first count would have ended two seconds after the reopening. A panel still open at 4.5
    // shows that the old count no longer runs.
    rig.rt.runFor(4.5);
    EXPECT_TRUE(rig.panelOpen());
    // The total is five seconds plus one frame, which allows for the count ending on a frame
    // boundary.
    rig.rt.runFor(0.5 + 1.0 / 60);
    EXPECT_FALSE(rig.panelOpen());
    EXPECT_TRUE(rig.onScreen(AdFormat::RewardedInterstitial));
}

TEST(Prompt, ASecondOfferWhileCountingKeepsOneCountdown) {
    PromptRig rig;
    rig.open();
    rig.rt.runFor(2);
    // The second offer arrives two seconds in and leaves the text at 3. The panel then closes
    // about five seconds after the first opening, where a restarted count would last until seven.
    rig.open();
    EXPECT_EQ(rig.counterText->text(), "Ads Starting in 3 sec");
    rig.rt.runFor(1);
    EXPECT_EQ(rig.counterText->text(), "Ads Starting in 2 sec");
    rig.rt.runFor(1.5);
    EXPECT_TRUE(rig.panelOpen());
    rig.rt.runFor(0.5 + 1.0 / 60);
    EXPECT_FALSE(rig.panelOpen());
    rig.net().watchToEnd();
    rig.net().close();
    EXPECT_EQ(rig.rewards, 1);
}

TEST(Prompt, AcceptWithNothingLoadedClosesAndPaysNothing) {
    AdsRig rig;
    // The plain rig is used because PromptRig loads its ads while it is built, too early for these
    // failures to be set.
    for (int i = 0; i < 3; ++i) rig.net().setUnitFails("rinter/" + std::to_string(i), "No fill.");
    rig.startControllers();
    int rewards = 0;
    rig.ads->ShowRewardedIntersitital([&] { ++rewards; }, "GET 2X COINS", true);
    rig.watchButton->click();
    EXPECT_FALSE(rig.prompt->gameObject().activeSelf());
    // Long enough for the whole list of ids to fail with its retry waits, so a late ad would have
    // had its chance to appear.
    rig.rt.runFor(40);
    EXPECT_FALSE(rig.net().fullScreenAd());
    EXPECT_EQ(rewards, 0);
}

TEST(Prompt, WithoutAPromptTheOfferDoesNothing) {
    PromptRig rig;
    rig.ads->rewardedinterhandler = nullptr;
    rig.open();
    rig.rt.runFor(10);
    EXPECT_FALSE(rig.panelOpen());
    // The ad is loaded, yet without a prompt the offer does not fall back to showing it directly.
    EXPECT_FALSE(rig.net().fullScreenAd());
    EXPECT_EQ(rig.rewards, 0);
}

} // namespace
} // namespace game::testing
