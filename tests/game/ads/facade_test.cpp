/*
 * Checks the facade as one object: a duplicate gives way to the first instance, queries answer no
 * until ads have loaded, and a format that is switched off does not stop the others. Starting the
 * controllers is the dividing point, with no load request before it and the preloading formats
 * requesting after it. Settings such as test mode, adapter states or an emptied id list are
 * therefore put in place first. Results are read from the console, the network's load list and the
 * facade's own queries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/ads/ads_rig.h"

namespace game::testing {
namespace {

using engine::ads::AdapterState;
using engine::ads::AdapterStatus;
using engine::ads::AdFormat;

TEST(Facade, SecondFacadeRemovesItselfAndTheFirstKeepsRunning) {
    AdsRig rig;
    rig.startControllers();
    engine::GameObject* second = rig.spawn();
    // The pointer is checked before the next frame and not used again, since the duplicate is
    // expected to be gone after it.
    ASSERT_NE(second, nullptr);
    rig.rt.step();
    EXPECT_EQ(adsManager::instance.get(), rig.ads);
    EXPECT_EQ(rig.rt.findObjectsOfType<adsManager>(true).size(), 1u);
    // Counting a controller as well catches a duplicate that removes its facade but leaves its
    // interstitial controller behind.
    EXPECT_EQ(rig.rt.findObjectsOfType<Intersitialads>(true).size(), 1u);
    EXPECT_EQ(&rig.ads->gameObject().scene(), &rig.rt.persistentScene());

    rig.rt.runFor(2);
    EXPECT_EQ(rig.console.count("Admob Intersitial Loaded "), 1);
    int closed = 0;
    // One full cycle on the surviving facade: show, close, one callback, then a fresh load that
    // raises the loaded count from 1 to 2.
    rig.ads->ShowIntersitial([&] { ++closed; });
    EXPECT_TRUE(rig.onScreen(AdFormat::Interstitial));
    rig.net().close();
    EXPECT_EQ(closed, 1);
    rig.rt.runFor(1);
    EXPECT_EQ(rig.console.count("Admob Intersitial Loaded "), 2);
}

TEST(Facade, DuplicateInTheSameFrameNeverStartsTheSdkAgain) {
    AdsRig rig;
    // Here the duplicate exists before the first frame runs, unlike in the test above, where the
    // first facade has already started.
    rig.spawn();
    rig.startControllers();
    rig.rt.runFor(2);
    EXPECT_EQ(rig.console.count("Admob Rewarded Loaded "), 1);
    // The adapter line is written during SDK start-up, so a second start-up would raise this count
    // to 2.
    EXPECT_EQ(rig.console.count("Adapter: engine.ads.SimulatedNetwork is initialized."), 1);
}

TEST(Facade, AnswersNothingLoadedWhileTheSdkStarts) {
    AdsRig rig;
    // Five frames are enough for the pause setting to be applied but not for the SDK to finish,
    // which exposes the state in between.
    rig.rt.step(5);
    EXPECT_TRUE(rig.sdk().iosAppPauseOnBackground());
    EXPECT_FALSE(rig.sdk().isInitialized());
    EXPECT_FALSE(rig.ads->IsIntersitialLoaded());
    EXPECT_FALSE(rig.ads->IsRewardedLoaded());
    EXPECT_FALSE(rig.ads->isRewardedIntersitialLoaded());
    EXPECT_TRUE(rig.net().loadRequests().empty());
    EXPECT_FALSE(rig.sdk().partnerMediation().isInitialized());

    rig.startControllers();
    EXPECT_TRUE(rig.sdk().partnerMediation().hasUserConsent());
    EXPECT_TRUE(rig.sdk().partnerMediation().isInitialized());
    rig.rt.runFor(1);
    EXPECT_TRUE(rig.ads->IsIntersitialLoaded());
    EXPECT_TRUE(rig.ads->IsRewardedLoaded());
    EXPECT_TRUE(rig.ads->isRewardedIntersitialLoaded());
}

TEST(Facade, ControllerInactiveAtStartIsNeverStarted) {
    AdsRig rig;
    rig.inter->gameObject().setActive(false);
    rig.startControllers();
    // Waking the object after start-up does not make up for the missed start, even 30 seconds
    // later. isolate() in the waterfall tests relies on this.
    rig.inter->gameObject().setActive(true);
    rig.rt.runFor(30);
    EXPECT_FALSE(rig.ads->IsIntersitialLoaded());
    EXPECT_TRUE(rig.loadsOf(AdFormat::Interstitial).empty());
    int runs = 0;
    rig.ads->ShowIntersitial([&] { ++runs; });
    // The continuation still runs, so a game flow waiting on the interstitial is not left hanging.
    EXPECT_EQ(runs, 1);
}

TEST(Facade, BlackScreenIsHiddenByEveryCall) {
    AdsRig rig;
    for (bool state : {true, false}) {
        // Switched on again in each round; otherwise the second round would find the screen
        // already hidden and prove nothing.
        rig.blackscreen->setActive(true);
        rig.ads->blackscreenActive(state);
        EXPECT_FALSE(rig.blackscreen->activeSelf()) << state;
    }
}

struct AdapterCase {
    const char* name;
    AdapterState state;
    std::vector<std::string> lines;
};
void PrintTo(const AdapterCase& c, std::ostream* os) { *os << c.name; }

class AdapterLines : public ::testing::TestWithParam<AdapterCase> {};

TEST_P(AdapterLines, LoggedByStateAndControllersStartRegardless) {
    AdsRig rig;
    // Set before the start because the states are logged during it. The first adapter stays Ready
    // while the second takes the state under test.
    rig.net().setAdapterStatuses({{"engine.ads.SimulatedNetwork", {AdapterState::Ready, ""}},
                                  {"engine.ads.mediation.PartnerNetworkAdapter", {GetParam().state, ""}}});
    rig.startControllers();
    EXPECT_EQ(rig.linesStarting("Adapter: "), GetParam().lines);
    rig.rt.runFor(1);
    EXPECT_TRUE(rig.ads->IsRewardedLoaded());
}

// The lists are compared whole and in order. A state of value 2 yields no line for its adapter,
// which leaves just the first adapter's line.
INSTANTIATE_TEST_SUITE_P(
    States, AdapterLines,
    ::testing::Values(AdapterCase{"Ready", AdapterState::Ready,
                                  {"Adapter: engine.ads.SimulatedNetwork is initialized.",
                                   "Adapter: engine.ads.mediation.PartnerNetworkAdapter is initialized."}},
                      AdapterCase{"NotReady", AdapterState::NotReady,
                                  {"Adapter: engine.ads.SimulatedNetwork is initialized.",
                                   "Adapter: engine.ads.mediation.PartnerNetworkAdapter not ready."}},
                      AdapterCase{"UnknownState", static_cast<AdapterState>(2),
                                  {"Adapter: engine.ads.SimulatedNetwork is initialized."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Facade, TestModeRunLogsTheLoadsOfEveryPreloadedFormat) {
    AdsRig rig;
    rig.ads->isTestMode = true;
    // The app open object is inactive in a new rig and has to be switched on before the start to
    // take part.
    rig.appOpen->gameObject().setActive(true);
    rig.startControllers();
    rig.rt.runFor(1);
    for (const char* line : {"....................", "Admob Intersitial Loaded ", "Admob Rewarded Loaded ",
                             "Admob RewardedIntersitial Loaded ", "Admob Appopen Loaded "})
        EXPECT_EQ(rig.console.count(line), 1) << line;
    // No show call was made: the app open ad comes up by itself once loaded. Banners are missing
    // from the list above because they load on a show request.
    EXPECT_TRUE(rig.onScreen(AdFormat::AppOpen));
}

TEST(Facade, EmptyUnitListIsReportedAndLeavesTheFormatOff) {
    AdsRig rig;
    rig.inter->IntersitialID.clear();
    rig.startControllers();
    rig.rt.runFor(30);
    EXPECT_TRUE(rig.console.contains("Intersitialads: the unit id list is empty; this ad format stays off"));
    EXPECT_FALSE(rig.ads->IsIntersitialLoaded());
    int runs = 0;
    rig.ads->ShowIntersitial([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    // The emptied list affects its own format alone; rewarded ads still load.
    EXPECT_TRUE(rig.ads->IsRewardedLoaded());
}

} // namespace
} // namespace game::testing
