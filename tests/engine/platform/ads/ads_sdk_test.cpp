/*
 * Drives the ad classes through the simulated ad network reached from AdsSdk. A test builds its
 * own Runtime, gets the SDK from it and, where needed, tells the network how a unit should answer.
 * Load answers arrive while frames run, so time is moved on with step() or runFor() before results
 * are checked. The test then plays the user through calls such as close() and watchToEnd(). Event
 * handlers capture locals by reference and record what they hear, which the assertions read
 * afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/platform/ads/ads_sdk.h"
#include "engine/platform/ads/app_open_ad.h"
#include "engine/platform/ads/banner_view.h"
#include "engine/platform/ads/interstitial_ad.h"
#include "engine/platform/ads/rewarded_ad.h"
#include "engine/platform/ads/rewarded_interstitial_ad.h"
#include "engine/platform/network_reachability.h"

namespace engine::ads {
namespace {

// One unit setup and the answer due from it. `behaviour` is used only when `configure` is true,
// and `expectError` is compared only when `expectLoaded` is false.
struct FillCase {
    const char* name;
    std::string unit;
    bool configure;
    AdNetwork::UnitBehaviour behaviour;
    bool reachable;
    bool expectLoaded;
    std::string expectError;
    int frameOfAnswer; // headless frame at which the answer arrives
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FillCase; failures then print the case name instead of raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FillTable : public ::testing::TestWithParam<FillCase> {};

// Answers arrive after the unit's latency in real time, also while the game is paused, on the
// main thread, and carry the unit's error text.
TEST_P(FillTable, AnswersAfterLatencyOnMainThread) {
    const FillCase& c = GetParam();
    Runtime rt;
    // With game time stopped, an answer that still comes on its frame shows that latency does not
    // follow the time scale.
    rt.time().setTimeScale(0);
    AdsSdk& sdk = AdsSdk::of(rt);
    rt.service<NetworkReachability>().setReachable(c.reachable);
    if (c.configure) sdk.network().setUnitBehaviour(c.unit, c.behaviour);

    auto ad = InterstitialAd::create(sdk, c.unit);
    std::vector<std::string> events;
    std::thread::id where;
    ad->onAdLoaded.subscribe([&] {
        events.push_back("loaded");
        where = std::this_thread::get_id();
    });
    ad->onAdFailedToLoad.subscribe([&](const AdError& e) {
        events.push_back(e.text());
        where = std::this_thread::get_id();
    });
    ad->loadAd(AdRequestBuilder().build());

    // Stopping one frame short catches early answers as well as late ones: for frame 30, the first
    // 29 steps must stay silent and the 30th must deliver.
    rt.step(c.frameOfAnswer - 1);
    EXPECT_TRUE(events.empty());
    rt.step();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(where, std::this_thread::get_id());
    if (c.expectLoaded) EXPECT_EQ(events[0], "loaded");
    else EXPECT_EQ(events[0], c.expectError);
    EXPECT_EQ(ad->isLoaded(), c.expectLoaded);
    EXPECT_EQ(sdk.network().requestedUnits(), std::vector<std::string>{c.unit});
}

// Frame numbers are latency times 60 headless frames per second: 2.0 s gives 120, 1.0 s gives 60
// and 0.25 s gives 15. An unconfigured unit takes 0.5 s, hence 30, and the empty id waits just as
// long before failing. Case names become test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Units, FillTable,
    ::testing::Values(
        FillCase{"DefaultFillsInHalfASecond", "unit/a", false, {}, true, true, "", 30},
        FillCase{"SlowFill", "unit/a", true, {true, {}, 2.0}, true, true, "", 120},
        FillCase{"NoFill", "unit/a", true, {false, {3, "No fill."}, 1.0}, true, false, "Code: 3, Message: No fill.", 60},
        FillCase{"EmptyIdIsInvalid", "", false, {}, true, false, "Code: 1, Message: Invalid ad unit id.", 30},
        FillCase{"OfflineFailsEvenAFillingUnit", "unit/a", true, {true, {}, 0.25}, false, false,
                 "Code: 2, Message: Network error.", 15}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdNetwork, DestroyedAdHearsNothing) {
    Runtime rt;
    AdsSdk& sdk = AdsSdk::of(rt);
    auto ad = RewardedAd::create(sdk, "unit/r");
    int heard = 0;
    ad->onAdLoaded.subscribe([&] { ++heard; });
    ad->loadAd({});
    ad->destroy();
    // Two seconds is well past the default half second, so the answer is not merely still on its
    // way.
    rt.runFor(2);
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(ad->isLoaded());

    // dropping the last reference is as good as destroying it
    auto other = InterstitialAd::create(sdk, "unit/i");
    other->onAdLoaded.subscribe([&] { ++heard; });
    other->loadAd({});
    // The handler captures only the counter, so it does not keep the ad alive, and this releases
    // it with the load still pending.
    other.reset();
    rt.runFor(2);
    EXPECT_EQ(heard, 0);
}

// Returns an interstitial that is ready to show. One second of frames covers the default
// half-second latency, so the unit must not be set up to fail or to answer later than that.
std::shared_ptr<InterstitialAd> loadedInterstitial(Runtime& rt, const std::string& unit) {
    auto ad = InterstitialAd::create(AdsSdk::of(rt), unit);
    ad->loadAd({});
    rt.runFor(1);
    return ad;
}

// Full-screen ads behave as a stack: the last one shown is on top and close() removes that one.
// Here show 1, show 2, close, close leaves the order 2, 1 in `closed`, and a third close() returns
// false because the stack is empty.
TEST(AdNetwork, ShownAdStaysUntilClosedAndStacks) {
    Runtime rt;
    AdNetwork& net = AdsSdk::of(rt).network();
    auto first = loadedInterstitial(rt, "unit/1");
    auto second = loadedInterstitial(rt, "unit/2");
    std::vector<std::string> closed;
    first->onAdClosed.subscribe([&] { closed.push_back("1"); });
    second->onAdClosed.subscribe([&] { closed.push_back("2"); });

    EXPECT_FALSE(net.fullScreenAd());
    first->show();
    rt.runFor(30);
    ASSERT_TRUE(net.fullScreenAd());
    EXPECT_EQ(net.fullScreenAd()->unitId, "unit/1");
    EXPECT_EQ(net.fullScreenAd()->format, AdFormat::Interstitial);

    second->show();
    EXPECT_EQ(net.fullScreenAd()->unitId, "unit/2");
    EXPECT_TRUE(net.close());
    EXPECT_EQ(net.fullScreenAd()->unitId, "unit/1");
    EXPECT_TRUE(net.close());
    EXPECT_FALSE(net.fullScreenAd());
    EXPECT_FALSE(net.close());
    EXPECT_EQ(closed, (std::vector<std::string>{"2", "1"}));

    // an ad is shown once
    first->show();
    EXPECT_FALSE(net.fullScreenAd());
}

TEST(AdNetwork, UnloadedAdIsNotShown) {
    Runtime rt;
    AdNetwork& net = AdsSdk::of(rt).network();
    auto ad = InterstitialAd::create(AdsSdk::of(rt), "unit/1");
    ad->loadAd({});
    ad->show();
    EXPECT_FALSE(net.fullScreenAd());
}

struct RewardOrderCase {
    const char* name;
    bool rewardAfterClose;
    std::vector<std::string> expected;
};
void PrintTo(const RewardOrderCase& c, std::ostream* os) { *os << c.name; }

class RewardOrder : public ::testing::TestWithParam<RewardOrderCase> {};

TEST_P(RewardOrder, WatchedToTheEndPaysOnce) {
    Runtime rt;
    AdsSdk& sdk = AdsSdk::of(rt);
    sdk.network().setRewardAfterClose(GetParam().rewardAfterClose);
    auto ad = RewardedAd::create(sdk, "unit/r");
    std::vector<std::string> events;
    ad->onUserEarnedReward.subscribe([&](const Reward&) { events.push_back("reward"); });
    // When the reward comes after the close, this destroy() runs while it is still owed. The
    // expected list of closed, then reward, requires that it is delivered all the same, unlike a
    // load answer, which destroy() cancels.
    ad->onAdClosed.subscribe([&] {
        events.push_back("closed");
        ad->destroy(); // as a controller reloading on close does
    });
    ad->loadAd({});
    rt.runFor(1);
    ad->show();
    EXPECT_TRUE(sdk.network().watchToEnd());
    // The reward is already earned, so a second watch is refused and cannot pay again.
    EXPECT_FALSE(sdk.network().watchToEnd());
    ASSERT_TRUE(sdk.network().fullScreenAd());
    EXPECT_TRUE(sdk.network().fullScreenAd()->rewardEarned);
    EXPECT_TRUE(sdk.network().close());
    EXPECT_EQ(events, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Delivery, RewardOrder,
                         ::testing::Values(RewardOrderCase{"BeforeClose", false, {"reward", "closed"}},
                                           RewardOrderCase{"AfterClose", true, {"closed", "reward"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// For this format load() hands over the ad in a callback, and the reward handler goes in with
// show() instead of being subscribed. Closing without watchToEnd() dismisses the ad but pays
// nothing.
TEST(AdNetwork, RewardedInterstitialPaysThroughShowActionAndInterstitialCannotBeWatched) {
    Runtime rt;
    AdsSdk& sdk = AdsSdk::of(rt);
    std::shared_ptr<RewardedInterstitialAd> ad;
    RewardedInterstitialAd::load(sdk, "unit/ri", {}, [&](std::shared_ptr<RewardedInterstitialAd> a, const AdError* e) {
        EXPECT_EQ(e, nullptr);
        ad = std::move(a);
    });
    rt.runFor(1);
    ASSERT_TRUE(ad);
    int rewards = 0;
    bool dismissed = false;
    ad->onAdDidDismissFullScreenContent.subscribe([&] { dismissed = true; });
    ad->show([&](const Reward&) { ++rewards; });
    EXPECT_TRUE(sdk.network().close());
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(rewards, 0); // closed early

    auto plain = loadedInterstitial(rt, "unit/i");
    plain->show();
    EXPECT_FALSE(sdk.network().watchToEnd());
}

TEST(AdNetwork, FailedLoadByCallbackGivesNoAd) {
    Runtime rt;
    AdsSdk& sdk = AdsSdk::of(rt);
    sdk.network().setUnitFails("unit/ao", "No fill.");
    // Expectations inside the callback count only if it runs, so this flag proves that it did.
    bool called = false;
    AppOpenAd::load(sdk, "unit/ao", ScreenOrientation::LandscapeLeft, {},
                    [&](std::shared_ptr<AppOpenAd> ad, const AdError* e) {
                        called = true;
                        EXPECT_EQ(ad, nullptr);
                        ASSERT_NE(e, nullptr);
                        EXPECT_EQ(e->message, "No fill.");
                    });
    rt.runFor(1);
    EXPECT_TRUE(called);
}

TEST(AdNetwork, PresentationFailureIsReportedNextFrame) {
    Runtime rt;
    AdsSdk& sdk = AdsSdk::of(rt);
    std::shared_ptr<AppOpenAd> ad;
    AppOpenAd::load(sdk, "unit/ao", ScreenOrientation::LandscapeLeft, {},
                    [&](std::shared_ptr<AppOpenAd> a, const AdError*) { ad = std::move(a); });
    rt.runFor(1);
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->orientation(), ScreenOrientation::LandscapeLeft);
    std::string failure;
    ad->onAdFailedToPresentFullScreenContent.subscribe([&](const AdError& e) { failure = e.message; });
    sdk.network().failNextPresentation("Ad was reused.");
    ad->show();
    // show() returns without calling the handler; the failure is delivered by the next step(), so
    // callers must not expect it during the call.
    EXPECT_EQ(failure, "");
    rt.step();
    EXPECT_EQ(failure, "Ad was reused.");
    EXPECT_FALSE(sdk.network().fullScreenAd());
}

TEST(AdNetwork, BannersShowAtTheirAnchorsOnceLoaded) {
    Runtime rt;
    AdsSdk& sdk = AdsSdk::of(rt);
    AdNetwork& net = sdk.network();
    auto top = BannerView::create(sdk, "unit/top", AdSize::smartBanner(), AdPosition::Top);
    auto corner = BannerView::create(sdk, "unit/mrec", AdSize::mediumRectangle(), AdPosition::BottomRight);
    int closes = 0;
    top->onAdClosed.subscribe([&] { ++closes; });
    top->loadAd({});
    corner->loadAd({});
    corner->hide(); // hidden while loading: loads but stays off screen
    EXPECT_TRUE(net.banners().empty());
    rt.runFor(1);
    // Both banners have had time to load, but only the top one appears by itself; the hidden one
    // waits for show(), which then works without another frame.
    ASSERT_EQ(net.banners().size(), 1u);
    EXPECT_EQ(net.banners()[0].unitId, "unit/top");
    EXPECT_TRUE(net.banners()[0].size.fullWidth);
    EXPECT_FALSE(net.bannerAt(AdPosition::BottomRight));

    corner->show();
    ASSERT_TRUE(net.bannerAt(AdPosition::BottomRight));
    EXPECT_EQ(net.bannerAt(AdPosition::BottomRight)->size, AdSize::mediumRectangle());

    EXPECT_TRUE(net.closeBanner(AdPosition::Top));
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(net.closeBanner(AdPosition::Center));

    top->destroy();
    corner.reset();
    EXPECT_TRUE(net.banners().empty());
}

TEST(AdsSdk, InitialisesWithAdapterMapAndPostsToTheNextFrame) {
    Runtime rt;
    rt.time().setTimeScale(0);
    AdsSdk& sdk = AdsSdk::of(rt);
    EXPECT_EQ(&AdsSdk::of(rt), &sdk);
    sdk.setIosAppPauseOnBackground(true);
    EXPECT_TRUE(sdk.iosAppPauseOnBackground());

    std::vector<std::pair<std::string, AdapterState>> seen;
    // Both start at -1 so that the later check fails if neither callback runs: -1 is not -1 + 1.
    // If the status arrives in frame 30, the posted call must run in frame 31, not within the same
    // frame.
    int64_t completedAt = -1, postedAt = -1;
    sdk.initialize([&](const InitializationStatus& status) {
        for (auto& [name, adapter] : status.adapterStatusMap()) seen.emplace_back(name, adapter.state);
        completedAt = rt.time().frameCount();
        sdk.executeInUpdate([&] { postedAt = rt.time().frameCount(); });
    });
    EXPECT_FALSE(sdk.isInitialized());
    rt.runFor(1);
    EXPECT_TRUE(sdk.isInitialized());
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[1].first, "engine.ads.mediation.PartnerNetworkAdapter");
    EXPECT_EQ(postedAt, completedAt + 1);

    PartnerMediation& partner = sdk.partnerMediation();
    EXPECT_FALSE(partner.hasUserConsent());
    partner.setUserConsent(true);
    partner.initialize();
    EXPECT_TRUE(partner.hasUserConsent());
    EXPECT_TRUE(partner.isInitialized());
}

} // namespace
} // namespace engine::ads
