/*
 * Checks what callers can rely on when they hand the facade a callback. For the two rewarded
 * formats it runs once the reward is earned and is dropped when there is nothing to show. For
 * interstitials it is a continuation that runs either way: inside the call when no ad is ready, or
 * after the close when one was shown. Tests play the player's part through the network, where
 * watchToEnd earns and close dismisses, then compare callback counts, console lines and load
 * requests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/game/ads/ads_rig.h"

namespace game::testing {
namespace {

using engine::ads::AdFormat;

// Rewarded and rewarded interstitial answer the same contract through the facade.
struct Format {
    const char* name;
    AdFormat format;
    std::string prefix;
    std::function<void(AdsRig&, std::function<void()>)> show;
    // Matched as whole lines, so spacing matters: the rewarded interstitial's reward text ends in
    // two spaces, the rewarded one's in a single space.
    std::string rewardLine, closeLine;
};
void PrintTo(const Format& c, std::ostream* os) { *os << c.name; }

// The rewarded interstitial is called with a callback alone, which puts the ad up directly. The
// three-argument call opens the prompt instead.
const Format kFormats[] = {
    {"Rewarded", AdFormat::Rewarded, "reward",
     [](AdsRig& r, std::function<void()> cb) { r.ads->ShowRewarded(std::move(cb)); }, "Admob Rewarded Given Reward ",
     "Admob Rewarded Closed "},
    {"RewardedInterstitial", AdFormat::RewardedInterstitial, "rinter",
     [](AdsRig& r, std::function<void()> cb) { r.ads->ShowRewardedIntersitital(std::move(cb)); },
     "Admob RewardedIntersitial Given Reward  ", "Admob RewardedIntersitial Closed "},
};

// ClosesEarly skips watchToEnd. RewardArrivesAfterClose watches like the first, but the network is
// told to deliver the reward once the ad has closed.
enum class Player { WatchesAndCloses, ClosesEarly, RewardArrivesAfterClose };

struct ContractCase {
    const char* name;
    bool loaded;       // an ad has loaded before the show request
    bool nullCallback; // the caller passes no callback
    Player player;
    bool shown;
    // Times the caller's callback runs. It can be 0 for an ad watched to the end, as in the
    // NullCallback row.
    int rewards;
};
void PrintTo(const ContractCase& c, std::ostream* os) { *os << c.name; }

// Combine pairs each format with each case, so two formats and five cases give ten tests.
class RewardContract : public ::testing::TestWithParam<std::tuple<Format, ContractCase>> {};

TEST_P(RewardContract, CallbackRunsOnlyWhenEarned) {
    // The callback below uses rewards, linesAtReward and rig but not f or c: lambdas cannot
    // capture structured bindings before C++20.
    const auto& [f, c] = GetParam();
    AdsRig rig;
    rig.net().setRewardAfterClose(c.player == Player::RewardArrivesAfterClose);
    rig.startControllers();
    if (c.loaded) rig.rt.runFor(1); // otherwise the first load is still on its way

    int rewards = 0;
    // Number of console lines at the moment the callback runs, used at the end to place the
    // payment relative to the close line.
    size_t linesAtReward = 0;
    // The conditional yields a std::function in both branches, empty for the null case.
    f.show(rig, c.nullCallback ? std::function<void()>() : [&] {
        ++rewards;
        linesAtReward = rig.console.lines().size();
    });
    EXPECT_EQ(rig.onScreen(f.format), c.shown);
    // The flag follows the rewarded format alone, so it is not compared with the expectation for
    // the rewarded interstitial.
    if (f.format == AdFormat::Rewarded) {
        EXPECT_EQ(rig.ads->isRewardedShown, c.shown);
    }

    if (c.player != Player::ClosesEarly) rig.net().watchToEnd();
    rig.net().close();
    rig.rt.runFor(2); // an ad that loads later does not pick the dropped request up
    EXPECT_FALSE(rig.net().fullScreenAd());
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_FALSE(rig.ads->isRewardedShown);

    const auto& lines = rig.console.lines();
    const int rewardLines = static_cast<int>(std::count(lines.begin(), lines.end(), f.rewardLine));
    // The reward line depends on the ad, not on the caller: the NullCallback row expects one line
    // although no callback runs.
    EXPECT_EQ(rewardLines, c.shown && c.player != Player::ClosesEarly ? 1 : 0);
    if (rewards == 1 && c.player == Player::RewardArrivesAfterClose) {
        // the close was logged before the late reward paid
        auto closed = std::find(lines.begin(), lines.end(), f.closeLine);
        ASSERT_NE(closed, lines.end());
        // A line logged before the payment has an index below the count taken then. With the close
        // at index 7 and 8 lines present, 7 < 8 holds; had the reward come first, the count would
        // be at most 7.
        EXPECT_LT(static_cast<size_t>(closed - lines.begin()), linesAtReward);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, RewardContract,
    ::testing::Combine(::testing::ValuesIn(kFormats),
                       ::testing::Values(ContractCase{"Earned", true, false, Player::WatchesAndCloses, true, 1},
                                         ContractCase{"ClosedEarly", true, false, Player::ClosesEarly, true, 0},
                                         ContractCase{"NothingLoaded", false, false, Player::WatchesAndCloses, false, 0},
                                         ContractCase{"NullCallback", true, true, Player::WatchesAndCloses, true, 0},
                                         ContractCase{"RewardAfterClose", true, false, Player::RewardArrivesAfterClose, true, 1})),
    [](const auto& info) {
        // Gives names such as Rewarded_Earned. GoogleTest accepts letters, digits and underscores
        // here, and each name must be unique.
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

TEST(RewardContract, BeforeTheSdkIsReadyNothingIsShownOrPaid) {
    for (const Format& f : kFormats) {
        AdsRig rig;
        int rewards = 0;
        f.show(rig, [&] { ++rewards; });
        // The SDK starts after the request, so a request that was queued instead of dropped would
        // show its ad within the two seconds that follow.
        rig.startControllers();
        rig.rt.runFor(2);
        EXPECT_FALSE(rig.net().fullScreenAd()) << f.name;
        // With no ad on screen, this must not pay the early caller either.
        rig.net().watchToEnd();
        EXPECT_EQ(rewards, 0) << f.name;
    }
}

TEST(RewardContract, TheNextShowReplacesAStoredCallback) {
    AdsRig rig;
    rig.startControllers();
    rig.rt.runFor(1);
    std::vector<std::string> paid;
    rig.ads->ShowRewarded([&] { paid.push_back("first"); });
    rig.net().close(); // closed early: the first callback stays stored
    // Closing an ad starts the next load, and the second show needs that load to have finished.
    rig.rt.runFor(1);
    rig.ads->ShowRewarded([&] { paid.push_back("second"); });
    rig.net().watchToEnd();
    rig.net().close();
    // If callbacks were added up instead of replaced, "first" would be paid here as well, for an
    // ad its caller's player did not finish.
    EXPECT_EQ(paid, std::vector<std::string>{"second"});
}

struct InterstitialCase {
    const char* name;
    // Brings a new rig into a state in which no interstitial is ready to show.
    std::function<void(AdsRig&)> setup;
};
void PrintTo(const InterstitialCase& c, std::ostream* os) { *os << c.name; }

class InterstitialNotReady : public ::testing::TestWithParam<InterstitialCase> {};

// Nothing to show: the continuation runs inside the call, and nothing reaches the screen.
TEST_P(InterstitialNotReady, RunsTheCallbackAtOnce) {
    AdsRig rig;
    GetParam().setup(rig);
    int runs = 0;
    rig.ads->ShowIntersitial([&] { ++runs; });
    // Checked before the clock moves, so the callback must have run inside the show call itself.
    EXPECT_EQ(runs, 1);
    rig.ads->ShowIntersitial(); // and without a callback nothing happens
    // In the StillLoading case the ad arrives during this time. It must neither appear nor run the
    // callback a second time.
    rig.rt.runFor(30);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(rig.net().fullScreenAd());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InterstitialNotReady,
    ::testing::Values(InterstitialCase{"BeforeSdkReady", [](AdsRig&) {}},
                      InterstitialCase{"StillLoading", [](AdsRig& r) { r.startControllers(); }},
                      InterstitialCase{"EveryIdFailed",
                                       [](AdsRig& r) {
                                           for (int i = 0; i < 3; ++i) r.net().setUnitFails("inter/" + std::to_string(i), "No fill.");
                                           r.startControllers();
                                           // Each attempt takes about half a second plus a
                                           // ten-second wait, so three need about 31.5 seconds and
                                           // 40 leaves the list exhausted.
                                           r.rt.runFor(40);
                                       }},
                      InterstitialCase{"NoController", [](AdsRig& r) {
                                           r.ads->inter = nullptr;
                                           r.startControllers();
                                           r.rt.runFor(1);
                                       }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Interstitial, CallbackRunsAfterTheCloseLineAndBeforeTheNextLoad) {
    AdsRig rig;
    rig.startControllers();
    rig.rt.runFor(1);
    // Switched on so that the check after the show proves the call hides it.
    rig.blackscreen->setActive(true);
    std::vector<std::string> seen;
    size_t loadsAtCallback = 0;
    const size_t loadsBefore = rig.loadsOf(AdFormat::Interstitial).size();
    rig.ads->ShowIntersitial([&] {
        // Captures the newest console line at the moment of the callback; finding the close line
        // there proves the close was logged first.
        seen.push_back(rig.console.lines().back());
        loadsAtCallback = rig.loadsOf(AdFormat::Interstitial).size();
    });
    EXPECT_TRUE(rig.onScreen(AdFormat::Interstitial));
    EXPECT_TRUE(rig.ads->isIntersitialShown);
    EXPECT_FALSE(rig.blackscreen->activeSelf());
    rig.rt.runFor(60); // stays up until the player closes it
    EXPECT_TRUE(seen.empty());

    rig.net().close();
    EXPECT_EQ(seen, std::vector<std::string>{"Admob Intersitial Closed "});
    // No new request exists while the callback runs, yet one is there as soon as close() returns.
    // The reload therefore follows the callback without waiting for a frame.
    EXPECT_EQ(loadsAtCallback, loadsBefore);
    EXPECT_EQ(rig.loadsOf(AdFormat::Interstitial).size(), loadsBefore + 1);
    EXPECT_EQ(rig.loadsOf(AdFormat::Interstitial).back(), "inter/0");
    EXPECT_FALSE(rig.ads->isIntersitialShown);

    rig.rt.runFor(1);
    // Shown without a callback: if the earlier one were still stored, this close would run it
    // again and seen would grow to 2.
    rig.ads->ShowIntersitial();
    rig.net().close();
    EXPECT_EQ(seen.size(), 1u); // the continuation ran once
}

} // namespace
} // namespace game::testing
