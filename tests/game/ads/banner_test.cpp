/*
 * Runs one set of checks over two banner controllers and ends with both on screen together. Each
 * table row supplies the show and hide calls, the unit id prefix and the exact console texts, so
 * the shared test bodies name no controller. A test builds its own rig, issues a show, then
 * advances the rig's clock, because a banner appears some time after its request. The outcome is
 * read from the simulated network's banner and load lists and from the console. A show issued
 * before the controllers start leads to no load.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/game/ads/ads_rig.h"

namespace game::testing {
namespace {

using engine::ads::AdFormat;
using engine::ads::AdPosition;
using engine::ads::AdSize;

// Both banner controllers, driven through the facade.
struct BannerKind {
    const char* name;
    // Unit ids have the form prefix/index, such as "medium/0"; shown() and the expected load lists
    // rely on that.
    std::string prefix;
    AdSize size;
    std::function<void(AdsRig&, AdPosition)> show;
    std::function<void(AdsRig&)> hide;
    // "Admob Banner" does not begin "Admob Medium Banner", so filtering by this text keeps the two
    // kinds apart.
    std::string lines; // the start of every line it writes
    // Trailing spaces count, as lines are compared whole. The error text follows failed and the
    // index follows retry, as in "Admob Banner..........1".
    std::string loaded, failed, retry, closed;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the type's namespace;
// otherwise failures print raw bytes instead of the name.
void PrintTo(const BannerKind& c, std::ostream* os) { *os << c.name; }

const BannerKind kKinds[] = {
    {"Banner", "banner", AdSize::smartBanner(),
     [](AdsRig& r, AdPosition p) { r.ads->ShowBanner(AdSize::smartBanner(), p); }, [](AdsRig& r) { r.ads->HideBanner(); },
     "Admob Banner", "Admob Banner Loaded ", "Admob Banner Failed ", "Admob Banner..........", "Admob Banner Closed "},
    {"MediumBanner", "medium", AdSize::mediumRectangle(),
     [](AdsRig& r, AdPosition p) { r.ads->ShowMediumBanner(AdSize::mediumRectangle(), p); },
     [](AdsRig& r) { r.ads->HideMediumBanner(); }, "Admob Medium Banner", "Admob Medium Banner Loaded ", "Admob Medium Banner Failed ",
     "Admob Medium Banner..........", "Admob Medium Banner Closed "},
};

class Banners : public ::testing::TestWithParam<BannerKind> {
protected:
    // Banners of this kind on screen, as (unit, anchor).
    static std::vector<std::pair<std::string, AdPosition>> shown(AdsRig& rig, const std::string& prefix) {
        std::vector<std::pair<std::string, AdPosition>> out;
        // rfind with position 0 can match at the start alone, which makes it a prefix test:
        // "medium/0" is skipped when the prefix is "banner".
        for (auto& b : rig.net().banners())
            if (b.unitId.rfind(prefix + "/", 0) == 0) out.emplace_back(b.unitId, b.position);
        return out;
    }
    using Shown = std::vector<std::pair<std::string, AdPosition>>;
};

TEST_P(Banners, ShowBeforeStartOnlyStoresSizeAndPosition) {
    const BannerKind& k = GetParam();
    AdsRig rig;
    k.show(rig, AdPosition::BottomLeft);
    rig.startControllers();
    rig.rt.runFor(5);
    EXPECT_TRUE(rig.net().banners().empty());
    EXPECT_TRUE(rig.loadsOf(AdFormat::Banner).empty());

    // A new show is needed after the start. It lands at Top, not at the earlier BottomLeft, so the
    // latest request decides the anchor.
    k.show(rig, AdPosition::Top);
    rig.rt.runFor(1);
    EXPECT_EQ(shown(rig, k.prefix), (Shown{{k.prefix + "/0", AdPosition::Top}}));
    ASSERT_EQ(rig.net().banners().size(), 1u);
    EXPECT_EQ(rig.net().banners()[0].size, k.size);
    EXPECT_EQ(rig.linesStarting(k.lines), std::vector<std::string>{k.loaded});
}

TEST_P(Banners, ShownBannerStaysAtItsAnchorUntilHiddenAndShownAgain) {
    const BannerKind& k = GetParam();
    AdsRig rig;
    rig.startControllers();
    k.show(rig, AdPosition::Top);
    rig.rt.runFor(1);
    // With a banner already up, a show for another anchor neither moves it nor sends a second load
    // request.
    k.show(rig, AdPosition::BottomRight);
    rig.rt.runFor(1);
    EXPECT_EQ(shown(rig, k.prefix), (Shown{{k.prefix + "/0", AdPosition::Top}}));
    EXPECT_EQ(rig.loadsOf(AdFormat::Banner).size(), 1u);

    k.hide(rig);
    // No clock step lies between the hide and this check: the view has to go within the call.
    EXPECT_TRUE(shown(rig, k.prefix).empty());
    k.show(rig, AdPosition::BottomRight);
    rig.rt.runFor(1);
    EXPECT_EQ(shown(rig, k.prefix), (Shown{{k.prefix + "/0", AdPosition::BottomRight}}));
}

TEST_P(Banners, HideDuringLoadDestroysTheViewAndBlocksRetries) {
    const BannerKind& k = GetParam();
    AdsRig rig;
    rig.startControllers();
    k.show(rig, AdPosition::Top);
    k.hide(rig); // the load is on its way
    rig.rt.runFor(5);
    EXPECT_TRUE(rig.net().banners().empty());
    // Not even a loaded line may appear, although five seconds are ample for the load to finish.
    EXPECT_TRUE(rig.linesStarting(k.lines).empty());

    // a failure, then a hide while the retry waits: the retry counts on and loads nothing
    rig.net().setUnitFails(k.prefix + "/0", "No fill.");
    k.show(rig, AdPosition::Top);
    rig.rt.runFor(1);
    k.hide(rig);
    rig.rt.runFor(10);
    EXPECT_EQ(rig.linesStarting(k.lines), (std::vector<std::string>{k.failed + "Code: 3, Message: No fill.", k.retry + "1"}));
    // Both entries are first ids: one from the load hidden midway, one from the load that failed.
    // A retry that ignored the hide would add the id ending in /1.
    EXPECT_EQ(rig.loadsOf(AdFormat::Banner), (std::vector<std::string>{k.prefix + "/0", k.prefix + "/0"}));
    EXPECT_TRUE(rig.net().banners().empty());
}

TEST_P(Banners, CloseEventReloadsAtTheStoredPosition) {
    const BannerKind& k = GetParam();
    AdsRig rig;
    rig.startControllers();
    k.show(rig, AdPosition::TopRight);
    rig.rt.runFor(1);
    // The close comes from the network side. No further show call follows, so the reload has to
    // come from the controller's own handling of the event.
    ASSERT_TRUE(rig.net().closeBanner(AdPosition::TopRight));
    EXPECT_TRUE(rig.net().banners().empty()); // the old view is gone at once
    rig.rt.runFor(1);
    EXPECT_EQ(rig.linesStarting(k.lines), (std::vector<std::string>{k.loaded, k.closed, k.loaded}));
    EXPECT_EQ(shown(rig, k.prefix), (Shown{{k.prefix + "/0", AdPosition::TopRight}}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, Banners, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Banners, TopBannerAndMediumRectangleShowTogether) {
    AdsRig rig;
    rig.startControllers();
    rig.ads->ShowBanner(AdSize::smartBanner(), AdPosition::Top);
    rig.ads->ShowMediumBanner(AdSize::mediumRectangle(), AdPosition::BottomRight);
    rig.rt.runFor(1);
    // ASSERT rather than EXPECT, because the result is dereferenced below and a missing banner
    // must end the test first.
    ASSERT_TRUE(rig.net().bannerAt(AdPosition::Top));
    ASSERT_TRUE(rig.net().bannerAt(AdPosition::BottomRight));
    EXPECT_TRUE(rig.net().bannerAt(AdPosition::Top)->size.fullWidth);
    rig.ads->HideMediumBanner();
    EXPECT_TRUE(rig.net().bannerAt(AdPosition::Top));
    EXPECT_FALSE(rig.net().bannerAt(AdPosition::BottomRight));
}

} // namespace
} // namespace game::testing
