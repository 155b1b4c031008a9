/*
 * Checks how each ad controller works through its list of unit ids: load one, log a failure, wait,
 * try the next, and stop after the last until a request starts the list over. Kind values describe
 * the controllers so that they share the test bodies, and short strings encode which ids fail and
 * which lines to expect. Isolation, failures and test mode are set before the controllers start;
 * begin() then triggers a load where a format needs it, and the clock is advanced. Further tests
 * cover a lost connection and the sample ids of test mode.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/ads/ads_rig.h"

namespace game::testing {
namespace {

using engine::ads::AdFormat;
using engine::ads::AdPosition;
using engine::ads::AdSize;

// What the console shows after the failure prefix when setUnitFails is given "No fill.".
constexpr const char* kNoFill = "Code: 3, Message: No fill.";

// How one controller is driven and what it says.
struct Kind {
    const char* name;
    AdFormat format;
    std::string prefix; // unit ids
    float wait;         // retry wait, seconds of real time
    // An empty started means the controller writes no line at start; of the kinds below, app open
    // alone has one.
    std::string started, failed, retry, loaded;
    // Does nothing for formats that load as soon as they are started. Banners need a show request.
    std::function<void(AdsRig&)> begin;   // what makes it load once started
    std::function<void(AdsRig&)> restart; // the request that restarts an exhausted waterfall
    // Reads the controller's position in its id list; a value of 3 means that all three ids have
    // been tried.
    std::function<int(AdsRig&)> index;
};

// The loaded query is called for its side effect, with its answer ignored: on an exhausted list it
// requests the first id again. The next two kinds restart the same way.
const Kind kInterstitial{"Interstitial", AdFormat::Interstitial, "inter", 10, "",
                         "Admob Intersitial Failed ", "Admob waitingIntersitial..........", "Admob Intersitial Loaded ",
                         [](AdsRig&) {}, [](AdsRig& r) { r.ads->IsIntersitialLoaded(); },
                         [](AdsRig& r) { return r.inter->nextintersitialID; }};
const Kind kRewarded{"Rewarded", AdFormat::Rewarded, "reward", 10, "",
                     "Admob Rewarded Failed ", "Admob waitingRewarded..........", "Admob Rewarded Loaded ",
                     [](AdsRig&) {}, [](AdsRig& r) { r.ads->IsRewardedLoaded(); },
                     [](AdsRig& r) { return r.reward->nextrewardedID; }};
// Its index field has the same name as the rewarded controller's but belongs to a different
// object.
const Kind kRewardedInter{"RewardedInterstitial", AdFormat::RewardedInterstitial, "rinter", 10, "",
                          "Admob RewardedIntersitial Failed.... ", "Admob waiting RewardedIntersitial..........",
                          "Admob RewardedIntersitial Loaded ", [](AdsRig&) {},
                          [](AdsRig& r) { r.ads->isRewardedIntersitialLoaded(); },
                          [](AdsRig& r) { return r.rewardedInter->nextrewardedID; }};
// Starting and restarting are the same show call. With a banner up it changes nothing; with none
// it begins at the first id.
const Kind kBanner{"Banner", AdFormat::Banner, "banner", 2, "",
                   "Admob Banner Failed ", "Admob Banner..........", "Admob Banner Loaded ",
                   [](AdsRig& r) { r.ads->ShowBanner(AdSize::smartBanner(), AdPosition::Top); },
                   [](AdsRig& r) { r.ads->ShowBanner(AdSize::smartBanner(), AdPosition::Top); },
                   [](AdsRig& r) { return r.banner->nextBannerID; }};
// Shares AdFormat::Banner with the kind above, so a filter by format cannot tell them apart;
// isolate() has to silence the other one.
const Kind kMedium{"MediumBanner", AdFormat::Banner, "medium", 2, "",
                   "Admob Medium Banner Failed ", "Admob Medium Banner..........", "Admob Medium Banner Loaded ",
                   [](AdsRig& r) { r.ads->ShowMediumBanner(AdSize::mediumRectangle(), AdPosition::BottomRight); },
                   [](AdsRig& r) { r.ads->ShowMediumBanner(AdSize::mediumRectangle(), AdPosition::BottomRight); },
                   [](AdsRig& r) { return r.medium->nextBannerID; }};
// The failure text has two spaces before "Failed" and the loaded text spells "Appopen"
// differently; both are matched exactly.
const Kind kAppOpen{"AppOpen", AdFormat::AppOpen, "appopen", 10, "....................",
                    "Admob AppOpen  Failed ", "Admob AppOpen ..........", "Admob Appopen Loaded ",
                    [](AdsRig&) {}, [](AdsRig& r) { r.appOpen->ShowAppOpenAd(); },
                    [](AdsRig& r) { return r.appOpen->nextAppOpenID; }};

// Only the kind under test gets ids that can fail; the others are switched off by an inactive object.
void isolate(AdsRig& rig, const Kind& kind) {
    // This object is inactive in a new rig. It is switched on for its own tests, and the loop
    // switches it off again for the other kinds.
    rig.appOpen->gameObject().setActive(true);
    for (engine::Component* c : std::vector<engine::Component*>{rig.inter, rig.reward, rig.rewardedInter, rig.banner,
                                                                rig.medium, rig.appOpen}) {
        // Matching goes by object name, so a renamed object is treated as foreign and switched
        // off, and its tests would then see no loads.
        const std::string name = c->gameObject().name();
        const bool mine = (kind.prefix == "inter" && name == "Intersitialads") ||
                          (kind.prefix == "reward" && name == "Rewardedads") ||
                          (kind.prefix == "rinter" && name == "RewardedIntersitial") ||
                          (kind.prefix == "banner" && name == "Bannerads") ||
                          (kind.prefix == "medium" && name == "MediumBanner") ||
                          (kind.prefix == "appopen" && name == "AppOpen");
        // Works only before the start: a controller whose object is inactive at that moment is not
        // started later.
        if (!mine) c->gameObject().setActive(false);
    }
}

struct WaterfallCase {
    const Kind* kind;
    std::string fills;    // per id: 'y' fills, 'n' fails
    std::string expected; // tokens: S started, F failed, L loaded, R<i> retry with index i
    // Position after the run: 3 once the list is exhausted and 0 after a fill, except for the
    // rewarded interstitial, which stays on the id that filled.
    int indexAfter;
    bool exhausted; // the next restart request loads the first id again
};
void PrintTo(const WaterfallCase& c, std::ostream* os) { *os << c.kind->name << " " << c.fills; }

std::string caseName(const ::testing::TestParamInfo<WaterfallCase>& info) {
    // The fills are plain letters, which keeps names such as Interstitial_nnn valid for
    // GoogleTest.
    return std::string(info.param.kind->name) + "_" + info.param.fills;
}

// Turns tokens into exact console lines. For the interstitial, "F R1 L" gives "Admob Intersitial
// Failed Code: 3, Message: No fill.", then "Admob waitingIntersitial..........1", then "Admob
// Intersitial Loaded ".
std::vector<std::string> linesFor(const Kind& kind, const std::string& tokens) {
    std::vector<std::string> out;
    std::istringstream in(tokens);
    std::string t;
    while (in >> t) {
        // Anything other than S, F or L is taken as a retry and loses its first character, so R2
        // becomes the index 2 and a mistyped token is not reported.
        if (t == "S") out.push_back(kind.started);
        else if (t == "F") out.push_back(kind.failed + kNoFill);
        else if (t == "L") out.push_back(kind.loaded);
        else out.push_back(kind.retry + t.substr(1));
    }
    return out;
}

class Waterfall : public ::testing::TestWithParam<WaterfallCase> {};

// Ids that fill or fail in each position: the lines with their indices, the ids tried in order, a
// retry wait counted in real time while the game is paused, and the restart of an exhausted list.
TEST_P(Waterfall, TriesIdsInOrderWithRealTimeRetries) {
    const WaterfallCase& c = GetParam();
    const Kind& kind = *c.kind;
    AdsRig rig;
    isolate(rig, kind);
    for (size_t i = 0; i < c.fills.size(); ++i)
        if (c.fills[i] == 'n') rig.net().setUnitFails(kind.prefix + "/" + std::to_string(i), "No fill.");
    // Paused before the start, so loads and waits alike must get through on real time.
    rig.rt.time().setTimeScale(0);
    rig.startControllers();
    kind.begin(rig);
    // Room for three half-second loads and three waits: 35 seconds against 31.5 for a ten-second
    // wait, and 11 against 7.5 for a two-second one.
    rig.rt.runFor(3 * (kind.wait + 1) + 2);

    EXPECT_EQ(rig.adLines(), linesFor(kind, c.expected));
    std::vector<std::string> expectedLoads;
    for (size_t i = 0; i < c.fills.size(); ++i) {
        expectedLoads.push_back(kind.prefix + "/" + std::to_string(i));
        // A fill ends the walk, so "ny" expects ids 0 and 1 while "nnn" expects all three.
        if (c.fills[i] == 'y') break;
    }
    EXPECT_EQ(rig.loadsOf(kind.format), expectedLoads);
    EXPECT_EQ(kind.index(rig), c.indexAfter);

    // each retry waits the full retry wait after the failure, though no scaled time passes
    auto& loads = rig.net().loadRequests();
    // This list covers every format, and the gaps make sense only because isolate() left a single
    // controller loading.
    for (size_t i = 1; i < loads.size(); ++i) {
        double gap = loads[i].realTime - loads[i - 1].realTime;
        // The gap is the half second until the load fails plus the wait. For ten seconds it must
        // lie between 10.5 and 10.55, three frames being the slack, and 1e-6 absorbs rounding.
        EXPECT_GE(gap, 0.5 + kind.wait - 1e-6) << "load " << i;
        EXPECT_LE(gap, 0.5 + kind.wait + 3.0 / 60) << "load " << i;
    }
    // Scaled time has stayed at zero throughout, so the gaps above cannot come from it.
    EXPECT_EQ(rig.rt.time().time(), 0.0);

    const size_t before = rig.loadsOf(kind.format).size();
    kind.restart(rig);
    // Read without advancing the clock: the restart has to send its request inside the call.
    auto after = rig.loadsOf(kind.format);
    if (c.exhausted) {
        // Stops the test before back() could be called on an empty list.
        ASSERT_EQ(after.size(), before + 1);
        EXPECT_EQ(after.back(), kind.prefix + "/0");
        EXPECT_EQ(kind.index(rig), 0);
    } else {
        // With a filled list the request may cause one more load or none, but not a second run
        // through the ids.
        EXPECT_LE(after.size(), before + 1);
    }
}

// Reading a row: in "nny" the first id fails (F), the index moves to 1 (R1), the second fails (F),
// the index moves to 2 (R2), and the third loads (L).
INSTANTIATE_TEST_SUITE_P(
    Controllers, Waterfall,
    ::testing::Values(WaterfallCase{&kInterstitial, "nnn", "F R1 F R2 F R3", 3, true},
                      WaterfallCase{&kInterstitial, "ny", "F R1 L", 0, false},
                      WaterfallCase{&kInterstitial, "y", "L", 0, false},
                      WaterfallCase{&kRewarded, "nnn", "F R1 F R2 F R3", 3, true},
                      WaterfallCase{&kRewarded, "nny", "F R1 F R2 L", 0, false},
                      WaterfallCase{&kRewardedInter, "nnn", "F R1 F R2 F R3", 3, true},
                      // a fill does not send its index back to the first id; the close does
                      WaterfallCase{&kRewardedInter, "ny", "F R1 L", 1, false},
                      WaterfallCase{&kBanner, "nnn", "F R1 F R2 F R3", 3, true},
                      WaterfallCase{&kBanner, "y", "L", 0, false},
                      WaterfallCase{&kMedium, "nnn", "F R1 F R2 F R3", 3, true},
                      WaterfallCase{&kMedium, "ny", "F R1 L", 0, false},
                      WaterfallCase{&kAppOpen, "nnn", "S F R1 F R2 F R3", 3, true}),
    caseName);

class Stalled : public ::testing::TestWithParam<const Kind*> {};

// A retry that finds no connection ends the waterfall below the end of the list: nothing restarts
// it, not even once the connection is back.
TEST_P(Stalled, NoConnectionAtRetryLeavesControllerWithoutAds) {
    const Kind& kind = *GetParam();
    AdsRig rig;
    isolate(rig, kind);
    for (int i = 0; i < 3; ++i) rig.net().setUnitFails(kind.prefix + "/" + std::to_string(i), "No fill.");
    rig.startControllers();
    kind.begin(rig);
    // One second is enough for the first id to fail while its retry wait is still running, so the
    // connection drops before the retry is due.
    rig.rt.runFor(1);
    rig.setReachable(false);
    rig.rt.runFor(4 * (kind.wait + 1));
    // The retry line with index 1 is written even though the retry sends no request.
    EXPECT_EQ(rig.adLines(), linesFor(kind, kind.started.empty() ? "F R1" : "S F R1"));
    EXPECT_EQ(rig.loadsOf(kind.format).size(), 1u);

    rig.setReachable(true);
    kind.restart(rig);
    rig.rt.runFor(4 * (kind.wait + 1));
    // Full-screen kinds restart only from an exhausted list, which this one is not; a banner show
    // request does not depend on that.
    if (kind.format == AdFormat::Banner) {
        // a show request that finds no banner starts over from the first id and runs the list again
        EXPECT_EQ(rig.loadsOf(kind.format), (std::vector<std::string>{kind.prefix + "/0", kind.prefix + "/0",
                                                                      kind.prefix + "/1", kind.prefix + "/2"}));
    } else {
        EXPECT_EQ(rig.loadsOf(kind.format).size(), 1u);
        // The index rests at 1, neither back at the first id nor past the last, so the restart
        // request finds nothing to restart.
        EXPECT_EQ(kind.index(rig), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Controllers, Stalled,
                         ::testing::Values(&kInterstitial, &kRewarded, &kRewardedInter, &kBanner, &kMedium, &kAppOpen),
                         [](const auto& info) { return std::string(info.param->name); });

struct SampleCase {
    const Kind* kind;
    std::string unit;
};
void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.kind->name; }

class TestMode : public ::testing::TestWithParam<SampleCase> {};

TEST_P(TestMode, RequestsThePublishedSampleUnit) {
    AdsRig rig;
    // All controllers run here, since isolate() is not called; the filter by format below
    // separates them.
    rig.appOpen->gameObject().setActive(true);
    // Has to be set before the start, because preloading formats request their first id as soon as
    // they are started.
    rig.ads->isTestMode = true;
    rig.startControllers();
    GetParam().kind->begin(rig);
    rig.rt.runFor(1);
    auto loads = rig.loadsOf(GetParam().kind->format);
    ASSERT_FALSE(loads.empty());
    // The first request alone is judged. For the banner kinds it is sure to be their own, as the
    // other banner controller gets no show call and loads nothing.
    EXPECT_EQ(loads.front(), GetParam().unit);
}

// The banner and the medium rectangle expect the same sample unit, so these two rows do not tell
// their ids apart.
INSTANTIATE_TEST_SUITE_P(
    Controllers, TestMode,
    ::testing::Values(SampleCase{&kInterstitial, "ca-app-pub-3940256099942544/1033173712"},
                      SampleCase{&kRewarded, "ca-app-pub-3940256099942544/5224354917"},
                      SampleCase{&kRewardedInter, "ca-app-pub-3940256099942544/5354046379"},
                      SampleCase{&kBanner, "ca-app-pub-3940256099942544/6300978111"},
                      SampleCase{&kMedium, "ca-app-pub-3940256099942544/6300978111"},
                      SampleCase{&kAppOpen, "ca-app-pub-3940256099942544/3419835294"}),
    [](const auto& info) { return std::string(info.param.kind->name); });

} // namespace
} // namespace game::testing
