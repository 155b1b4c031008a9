#include "gameplay_fixture.h"

#include "engine/platform/ads/ad_network.h"
#include "engine/platform/ads/ads_sdk.h"
#include "game/ads/adsManager.h"
#include "game/ads/rewardedIntersitialHandler.h"

namespace game::testing {
namespace {

// As in a real run, the ad facade comes from the boot scene and has started before a level opens.
class BannerTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        rt.createScene("boot", 0);
        ASSERT_NE(files->instantiatePrefab("prefabs/ads.json"), nullptr);
        rt.runFor(2);
    }
};

TEST_F(BannerTest, PauseShowsTheMediumBannerAndResumeBringsBackTheTopBanner) {
    using engine::ads::AdPosition;
    open("1,1,1");
    rt.runFor(3);
    auto& network = engine::ads::AdsSdk::of(rt).network();
    EXPECT_TRUE(network.bannerAt(AdPosition::Top)) << "the driving screen shows the top banner";
    EXPECT_FALSE(network.bannerAt(AdPosition::BottomRight));

    press("Canvas/Pause");
    rt.runFor(2);
    EXPECT_TRUE(network.bannerAt(AdPosition::BottomRight)) << "pause shows the medium rectangle";

    while (network.close()) {
    }
    press("Canvas/PausePanel/Resume");
    rt.runFor(2);
    EXPECT_FALSE(network.bannerAt(AdPosition::BottomRight));
    EXPECT_TRUE(network.bannerAt(AdPosition::Top));
}

TEST_F(BannerTest, AWinShowsTheMediumBannerAndHalfASecondLaterTheDoublingOfferThatPaysAgain) {
    using engine::ads::AdPosition;
    open("1,1,1");
    rt.runFor(3);
    auto& network = engine::ads::AdsSdk::of(rt).network();
    while (network.close()) {
    }
    gameplay().winGame();
    auto* ads = adsManager::instance.get();
    ASSERT_TRUE(ads && ads->rewardedinterhandler);
    engine::GameObject& prompt = ads->rewardedinterhandler->gameObject();
    rt.runFor(0.45);
    EXPECT_FALSE(prompt.activeInHierarchy()) << "the doubling offer waits half a second of real time";
    rt.runFor(0.1);
    EXPECT_TRUE(prompt.activeInHierarchy());
    rt.runFor(1);
    EXPECT_TRUE(network.bannerAt(AdPosition::BottomRight));

    // Accepting the offer and watching the ad to its end pays the reward a second time.
    int paid = gameplay().totalcoins;
    ads->rewardedinterhandler->yesButtonpressed();
    rt.runFor(0.1);
    ASSERT_TRUE(network.watchToEnd()) << "the rewarded interstitial is on screen";
    rt.runFor(0.1);
    EXPECT_EQ(engine::Prefs::getInt("Coins"), 2 * paid);
    EXPECT_EQ(text("Canvas/LevelCompletePanel/TotalValue"), std::to_string(2 * paid));
}

} // namespace
} // namespace game::testing
