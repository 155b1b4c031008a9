/*
 * Plays the app-open ad through its life in a headless runtime: loading, first show, return to the
 * foreground, expiry and failed presentation. AppOpenRig switches the controller back on and sets
 * load delay and clock before startControllers() brings up the SDK. From there tests advance
 * frames, raise app-state changes and close ads on the simulated network. Results are read from
 * the controller's flags, the network's list of load requests and the console lines.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/app_state_notifier.h"
#include "game/ads/FirstRunNotice.h"
#include "tests/game/ads/ads_rig.h"

namespace game::testing {
namespace {

using engine::ads::AdFormat;
using engine::ads::AdPosition;
using engine::ads::AdSize;
using namespace std::chrono_literals;

// The ad rig with the app-open controller active, a chosen load delay for the first unit id and a
// clock that moves only when a test moves it. Configure it before calling startControllers(),
// since the first ad may show as soon as it has loaded.
struct AppOpenRig : AdsRig {
    std::chrono::system_clock::time_point clock = std::chrono::system_clock::time_point{} + 1000h;

    explicit AppOpenRig(bool showOnForeGround, double latency = 0.5) {
        appOpen->gameObject().setActive(true);
        appOpen->showOnForeGround = showOnForeGround;
        net().setUnitBehaviour("appopen/0", {true, {}, latency});
        // The SDK's clock reads this rig's member through the captured pointer, so the rig must
        // stay where it was built.
        sdk().setClock([this] { return clock; });
    }
    // Raises both changes at once without running a frame; the caller has to step the runtime
    // before the controller reacts.
    void returnToForeground() {
        auto& notifier = sdk().appStateNotifier();
        notifier.raise(engine::AppState::Background);
        notifier.raise(engine::AppState::Foreground);
    }
};

// On a first launch the privacy notice comes first: an ad that loads while it is up waits for it.
TEST(AppOpen, TheFirstAdWaitsUntilThePrivacyNoticeIsAcknowledged) {
    AppOpenRig rig(false, 0.5);
    // Set before the controllers start, so the notice is already up when the ad arrives after half
    // a second.
    FirstRunNotice::of(rig.rt).onScreen = true;
    rig.startControllers();
    rig.rt.runFor(5);
    EXPECT_TRUE(rig.appOpen->isLoadedAppOpen);
    EXPECT_FALSE(rig.net().fullScreenAd()) << "nothing covers the notice";
    // Waiting does not use up the first show.
    EXPECT_FALSE(rig.appOpen->isFirstTimeShowing);

    FirstRunNotice::of(rig.rt).onScreen = false;
    rig.rt.runFor(0.1);
    EXPECT_TRUE(rig.onScreen(AdFormat::AppOpen));
    EXPECT_TRUE(rig.appOpen->isFirstTimeShowing);
    // The ad that waited is the one shown; no second load was needed.
    EXPECT_EQ(rig.loadsOf(AdFormat::AppOpen).size(), 1u);
}

TEST(AppOpen, FirstAdShowsAsSoonAsItLoadsAndHidesTheBanner) {
    // The 1.5 s delay leaves a first second in which the banner can be seen alone; the ad arrives
    // during the next one.
    AppOpenRig rig(false, 1.5);
    rig.startControllers();
    rig.ads->ShowBanner(AdSize::smartBanner(), AdPosition::Top);
    rig.rt.runFor(1);
    EXPECT_TRUE(rig.net().bannerAt(AdPosition::Top));
    EXPECT_FALSE(rig.net().fullScreenAd());
    rig.rt.runFor(1);
    EXPECT_TRUE(rig.onScreen(AdFormat::AppOpen));
    EXPECT_FALSE(rig.net().bannerAt(AdPosition::Top));
    EXPECT_TRUE(rig.appOpen->isShowingAppOpenAd);
    EXPECT_FALSE(rig.blackscreen->activeSelf());
    // The clock stands still during the run, so load time plus four hours can be compared exactly.
    EXPECT_EQ(rig.appOpen->appOpenExpireTime, rig.clock + 4h);

    rig.rt.runFor(30); // until the player closes it
    EXPECT_TRUE(rig.onScreen(AdFormat::AppOpen));
    rig.net().close();
    EXPECT_FALSE(rig.appOpen->isShowingAppOpenAd);

    // without showOnForeGround that was the only app-open ad of the run
    rig.returnToForeground();
    rig.rt.runFor(30);
    EXPECT_FALSE(rig.net().fullScreenAd());
    // Closing the ad did not load another one, so the return to the foreground had nothing to
    // show.
    EXPECT_EQ(rig.loadsOf(AdFormat::AppOpen).size(), 1u);
    EXPECT_EQ(rig.linesStarting("Admob A"), (std::vector<std::string>{"Admob Appopen Loaded ", "Admob AppOpen closed"}));
    EXPECT_EQ(rig.console.count("...................."), 1);
}

// A full-screen ad that can be in the way: show puts it up and format tells which one to expect on
// screen.
struct Blocker {
    const char* name;
    AdFormat format;
    std::function<void(AdsRig&)> show;
};
// Lets GoogleTest print the case by name instead of dumping its bytes.
void PrintTo(const Blocker& c, std::ostream* os) { *os << c.name; }

class BlockedFirstShow : public ::testing::TestWithParam<Blocker> {};

// The first app-open ad loads while another full-screen ad is up: it is not shown, the first show
// is spent, and no other app-open ad loads in the run.
TEST_P(BlockedFirstShow, SpendsTheFirstShowWithoutShowing) {
    // With a 3 s delay the other ad, shown after 1 s, is already up when the app-open ad arrives;
    // the run below goes on to about 4 s.
    AppOpenRig rig(false, 3);
    rig.startControllers();
    rig.rt.runFor(1);
    GetParam().show(rig);
    ASSERT_TRUE(rig.onScreen(GetParam().format));
    rig.rt.runFor(3);
    // The flag is set although nothing was shown, so the loaded ad stays unused even after the
    // other one closes.
    EXPECT_TRUE(rig.appOpen->isFirstTimeShowing);
    EXPECT_TRUE(rig.appOpen->isLoadedAppOpen);
    EXPECT_TRUE(rig.onScreen(GetParam().format));

    rig.net().close();
    rig.returnToForeground();
    rig.rt.runFor(30);
    EXPECT_FALSE(rig.net().fullScreenAd());
    EXPECT_EQ(rig.loadsOf(AdFormat::AppOpen).size(), 1u);
    EXPECT_EQ(rig.console.count("Admob AppOpen closed"), 0);
}

// The last argument turns each name into the test's suffix, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Blockers, BlockedFirstShow,
    ::testing::Values(Blocker{"Interstitial", AdFormat::Interstitial, [](AdsRig& r) { r.ads->ShowIntersitial(); }},
                      Blocker{"Rewarded", AdFormat::Rewarded, [](AdsRig& r) { r.ads->ShowRewarded(nullptr); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AppOpen, ShowOnForegroundShowsAFreshAdOnEachReturn) {
    AppOpenRig rig(true);
    rig.startControllers();
    rig.rt.runFor(1);
    ASSERT_TRUE(rig.onScreen(AdFormat::AppOpen));
    rig.net().close();
    rig.rt.runFor(1); // each close loads a fresh ad from the first id
    // The first entry is the ad just closed, the second its replacement, which is ready for the
    // next return.
    EXPECT_EQ(rig.loadsOf(AdFormat::AppOpen), (std::vector<std::string>{"appopen/0", "appopen/0"}));

    rig.returnToForeground();
    EXPECT_FALSE(rig.net().fullScreenAd()); // handled on the main thread's next frame
    rig.rt.step();
    EXPECT_TRUE(rig.onScreen(AdFormat::AppOpen));
    rig.net().close();
    rig.rt.runFor(1);

    // not over an interstitial
    rig.ads->ShowIntersitial();
    ASSERT_TRUE(rig.onScreen(AdFormat::Interstitial));
    rig.returnToForeground();
    rig.rt.step();
    EXPECT_TRUE(rig.onScreen(AdFormat::Interstitial));
    rig.net().close();
    // The return blocked by the interstitial did not use up the loaded ad, so this one can show
    // it.
    rig.returnToForeground();
    rig.rt.step();
    EXPECT_TRUE(rig.onScreen(AdFormat::AppOpen));
}

// How far the clock moves on after the ad has loaded, and whether the ad may still be shown then.
struct AgeCase {
    const char* name;
    std::chrono::system_clock::duration age;
    bool shown;
};
void PrintTo(const AgeCase& c, std::ostream* os) { *os << c.name; }

class Expiry : public ::testing::TestWithParam<AgeCase> {};

TEST_P(Expiry, StaleAdIsNotShownOnReturn) {
    AppOpenRig rig(true);
    rig.startControllers();
    rig.rt.runFor(1);
    rig.net().close();
    rig.rt.runFor(1); // the fresh ad, loaded at `clock`
    ASSERT_TRUE(rig.appOpen->isLoadedAppOpen);
    // Expiry is set at load time plus four hours. At 3 h 59 min the ad is still good; at exactly 4
    // h it already counts as stale.
    rig.clock += GetParam().age;
    rig.returnToForeground();
    rig.rt.step();
    EXPECT_EQ(rig.onScreen(AdFormat::AppOpen), GetParam().shown);
    if (!GetParam().shown) {
        // a stale ad is replaced only once the index has run past the list
        rig.rt.runFor(30);
        // The two loads are the first ad and the one fetched when it closed; the stale ad has not
        // led to a third.
        EXPECT_EQ(rig.loadsOf(AdFormat::AppOpen).size(), 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(Ages, Expiry,
                         ::testing::Values(AgeCase{"ThreeHoursFiftyNine", 3h + 59min, true},
                                           AgeCase{"FourHours", 4h, false},
                                           AgeCase{"TwoDays", 48h, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AppOpen, FailedPresentationIsLoggedAndTheAdDiscarded) {
    AppOpenRig rig(false);
    // Armed before the controllers start, because the first ad is presented as soon as it loads.
    rig.net().failNextPresentation("Ad was reused.");
    rig.startControllers();
    rig.rt.runFor(1);
    EXPECT_FALSE(rig.net().fullScreenAd());
    EXPECT_TRUE(rig.console.contains("Admob AppOpen failed to present Ad was reused."));
    EXPECT_FALSE(rig.appOpen->isShowingAppOpenAd);
    EXPECT_EQ(rig.appOpen->appOpenAd, nullptr);
    // The loaded flag stays true although the ad itself is gone, so the flag alone does not mean
    // there is an ad to show.
    EXPECT_TRUE(rig.appOpen->isLoadedAppOpen);
    rig.rt.runFor(30);
    // A failed presentation does not trigger another load, even half a minute later.
    EXPECT_EQ(rig.loadsOf(AdFormat::AppOpen).size(), 1u);
}

} // namespace
} // namespace game::testing
