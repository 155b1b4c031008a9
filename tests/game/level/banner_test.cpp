#include "gameplay_fixture.h"

#include "engine/platform/ads/ad_network.h"
#include "engine/platform/ads/ads_sdk.h"
#include "game/ads/adsManager.h"
#include "engine/ui/input.h"
#include "game/ads/rewardedIntersitialHandler.h"

namespace game::testing {
namespace {

// As in a real run, the ad facade comes from the boot scene and has started before a level opens.
class BannerTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        boot();
    }
    void boot() {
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

// The offer belongs to the level it was made in: leaving that scene withdraws it, so no rewarded
// interstitial follows the player to the menu and the reward is never paid there.
TEST_F(BannerTest, LeavingTheLevelDuringTheDoublingCountdownWithdrawsTheOffer) {
    for (const char* home : {"Canvas/LevelCompletePanel/Home", "Canvas/LevelCompletePanel/Next"}) {
        SCOPED_TRACE(home);
        freshRun();
        boot();
        open("1,1,1");
        rt.runFor(3);
        auto& network = engine::ads::AdsSdk::of(rt).network();
        while (network.close()) {
        }
        gameplay().winGame();
        auto* ads = adsManager::instance.get();
        ASSERT_TRUE(ads && ads->rewardedinterhandler);
        engine::GameObject& prompt = ads->rewardedinterhandler->gameObject();
        rt.runFor(2);
        ASSERT_TRUE(prompt.activeInHierarchy()) << "the doubling offer is counting down";
        int coins = engine::Prefs::getInt("Coins");

        press(home);
        // the loading bar, the next scene, and well past the end of the five-second countdown
        for (int frame = 0; frame < 60 * 10; ++frame) {
            rt.step(1);
            auto shown = network.fullScreenAd();
            ASSERT_FALSE(shown && shown->format == engine::ads::AdFormat::RewardedInterstitial)
                << "a rewarded interstitial came up after the level was left (frame " << frame << ")";
        }
        EXPECT_FALSE(prompt.activeInHierarchy());
        EXPECT_EQ(engine::Prefs::getInt("Coins"), coins) << "no doubling is paid outside the level";
    }
}

// Opened again in a new level, the prompt counts from five as on its first offer.
TEST_F(BannerTest, TheOfferWithdrawnByAHomeComesBackWhole) {
    open("1,1,1");
    rt.runFor(3);
    auto& network = engine::ads::AdsSdk::of(rt).network();
    while (network.close()) {
    }
    gameplay().winGame();
    rt.runFor(2);
    press("Canvas/LevelCompletePanel/Home");
    rt.runFor(5);
    while (network.close()) {
    }
    open("1,2,1");
    rt.runFor(3);
    while (network.close()) {
    }
    gameplay().winGame();
    auto* ads = adsManager::instance.get();
    ASSERT_TRUE(ads && ads->rewardedinterhandler);
    rt.runFor(0.6);
    ASSERT_TRUE(ads->rewardedinterhandler->gameObject().activeInHierarchy());
    EXPECT_EQ(ads->rewardedinterhandler->countertxt->text(), "Ads Starting in 5 sec");
    rt.runFor(5);
    auto shown = network.fullScreenAd();
    EXPECT_TRUE(shown && shown->format == engine::ads::AdFormat::RewardedInterstitial)
        << "the new level's offer runs to its end";
}

// The doubling offer over the complete panel takes the keys: Enter accepts it at once and Escape
// declines it; neither reaches the panel's Next below.
TEST_F(BannerTest, TheDoublingOfferAnswersTheKeysBeforeTheCompletePanel) {
    struct Case {
        const char* key;
        engine::ads::AdFormat shown;
    };
    for (const Case& c : {Case{"return", engine::ads::AdFormat::RewardedInterstitial},
                          Case{"escape", engine::ads::AdFormat::Interstitial}}) {
        SCOPED_TRACE(c.key);
        freshRun();
        boot();
        open("1,1,1");
        rt.runFor(3);
        auto& network = engine::ads::AdsSdk::of(rt).network();
        while (network.close()) {
        }
        gameplay().winGame();
        rt.runFor(1);
        auto* ads = adsManager::instance.get();
        ASSERT_TRUE(ads && ads->rewardedinterhandler);
        ASSERT_TRUE(ads->rewardedinterhandler->gameObject().activeInHierarchy());
        engine::Input::of(rt).pressKey(c.key);
        rt.step(1);
        engine::Input::of(rt).releaseKey(c.key);
        rt.runFor(0.2);
        EXPECT_FALSE(ads->rewardedinterhandler->gameObject().activeInHierarchy());
        auto shown = network.fullScreenAd();
        EXPECT_TRUE(shown && shown->format == c.shown);
        EXPECT_TRUE(active("Canvas/LevelCompletePanel")) << "Next was not pressed";
    }
}

} // namespace
} // namespace game::testing
