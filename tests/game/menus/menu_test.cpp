/*
 * Drives the real menu scene through its buttons, keys and pointer, and checks the panels, the
 * stored preferences and the play state that result. The usual path is main menu, mode selection,
 * garage, level list and loading panel, and helpers such as press() and toGarage() follow it as a
 * player would. Ads come from a network the tests control: open(true) lets them load, and a test
 * then closes an ad early or watches it to the end. The play state in `constant` is shared by the
 * whole process, while the preferences belong to one test. Rewards, ads and animations need frames
 * or seconds to pass, so most checks come after a step() or runFor().
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/ads/ads_sdk.h"
#include "engine/platform/analytics.h"
#include "engine/platform/network_reachability.h"
#include "engine/prefs/pref_store.h"
#include "engine/prefs/prefs.h"
#include "engine/scene_io/scene_files.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "engine/ui/key_navigation.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"
#include "game/menus/GarageScroller.h"
#include "game/menus/MainMenu.h"
#include "game/menus/charcterSelection.h"
#include "game/menus/menu_links.h"
#include "game/state/coins.h"
#include "game/state/constant.h"
#include "game/state/numbering.h"
#include "tests/game/register_everything.h"

namespace game {
namespace {

constexpr const char* kMain = "Canvas/MainMenuPanel";
constexpr const char* kModes = "Canvas/ModeSelection";
constexpr const char* kGarage = "Canvas/CharcterPanel";
constexpr const char* kLevels = "Canvas/LevelPanel";
constexpr const char* kOverlay = "Canvas/BannerView";

// The real menu scene in a headless runtime with a store of its own; `online` decides whether any
// ad ever loads.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::registerEverything();
        engine::Console::setEcho(false);
        // The current mode, level and bus are static, so values left by an earlier test would
        // otherwise carry over into this one.
        constant::resetPlayState();
        data = std::filesystem::temp_directory_path() /
               ("coachline-menu-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        // An empty store in memory makes every test begin as a fresh install, with only the keys
        // the menu seeds itself.
        engine::Prefs::use(rt, engine::PrefStore::inMemory());
        rt.service<engine::RandomSource>().seed(7);
        engine::SceneFiles::install(rt, COACHLINE_SOURCE_DIR "/assets");
        rt.service<engine::Analytics>().setDataFolder(data);
    }
    void TearDown() override {
        // The checks use the data folder, so they have to finish before it is deleted.
        rt.service<engine::Analytics>().waitForChecks();
        std::filesystem::remove_all(data);
    }

    // Opens the menu scene; online, it waits for the ads to load and closes the app-open ad.
    void open(bool online = false) {
        // Reachability is set before the scene loads, so the ad services find it in place when
        // they start.
        rt.service<engine::NetworkReachability>().setReachable(online);
        ASSERT_TRUE(rt.loadSceneNow(kMenuScene)) << "menu scene did not load";
        // Online, 3 s give the ads time to load and the app-open ad time to appear. Offline there
        // is nothing to wait for except the scene settling.
        rt.runFor(online ? 3 : 0.5);
        if (online) network().close();
    }
    engine::ads::AdNetwork& network() { return engine::ads::AdsSdk::of(rt).network(); }

    engine::GameObject& object(const std::string& path) {
        engine::GameObject* o = rt.findObject(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    bool active(const std::string& path) { return object(path).activeInHierarchy(); }
    std::string text(const std::string& path) { return object(path).getComponent<engine::Text>()->text(); }
    // Clicks only a button that accepts input, so a test cannot get through a hidden panel. On
    // failure it returns without the click, and the rest of the calling test sees the menu
    // unchanged.
    void press(const std::string& path) {
        auto* button = object(path).getComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->acceptsInput()) << path << " cannot be pressed";
        button->click();
    }
    // at(0) throws when the scene holds no such component, which ends the test with a clear error.
    MainMenu& menu() { return *rt.findObjectsOfType<MainMenu>(true).at(0); }
    charcterSelection& garage() { return *rt.findObjectsOfType<charcterSelection>(true).at(0); }
    // Main menu, Play, the mode, and the garage up.
    void toGarage(int mode) {
        // This works only from the main menu, because press() needs each button on the way to be
        // usable. Any mode other than 1 or 2 takes the racing button, which is locked on a fresh
        // install.
        press(std::string(kMain) + "/Play");
        press(std::string(kModes) + (mode == 1 ? "/CareerDay" : mode == 2 ? "/CareerNight" : "/Racing"));
        ASSERT_TRUE(active(kGarage));
    }
    std::vector<std::string> keys() {
        std::vector<std::string> out;
        // The keys come out in the order the store lists them, and the seeding test compares that
        // order as well as the names.
        for (auto& [key, value] : engine::Prefs::of(rt).entries()) out.push_back(key);
        return out;
    }
    void playFromGarage(bool online);
    // The press and the release get a frame each, so the interface sees the key go down once and
    // then come up. A tap therefore costs two frames.
    void tap(const std::string& key) {
        engine::Input::of(rt).pressKey(key);
        rt.step(1);
        engine::Input::of(rt).releaseKey(key);
        rt.step(1);
    }

    std::filesystem::path data;
    engine::Runtime rt;
    engine::ConsoleCapture console;
};

TEST_F(MenuTest, AFreshInstallSeedsExactlyTheFiveFirstUnlocksAndAnExistingZeroStays) {
    open();
    // A level key ends in the level followed by the mode: unlocklevel12 is level 1 of mode 2, and
    // unlocklevel31 would be level 3 of mode 1.
    EXPECT_EQ(keys(), (std::vector<std::string>{"unlockCharcter1", "unlocklevel11", "unlocklevel12", "unlocklevel13",
                                                "unlocklevel15"}));
    for (const auto& key : keys()) EXPECT_EQ(engine::Prefs::getInt(key), 1) << key;
    EXPECT_TRUE(active(kMain));
    EXPECT_FALSE(active(kModes));

    engine::Prefs::setInt("unlocklevel12", 0);
    // Switching the menu object off and on runs its seeding again in the same scene. The default
    // of -1 in the check below tells a kept 0 from a missing key.
    menu().gameObject().setActive(false);
    menu().gameObject().setActive(true);
    EXPECT_EQ(engine::Prefs::getInt("unlocklevel12", -1), 0) << "seeding writes only missing keys";
}

TEST_F(MenuTest, ModesSetTheEnvironmentOfTheComingLevelAndRacingKeepsTheLastOne) {
    struct Case {
        const char* what;
        std::vector<int> modes;
        int environment;
    };
    const Case cases[] = {
        {"career by day", {1}, kDayEnvironment},
        {"career by night", {2}, kNightEnvironment},
        {"racing on a fresh start", {3}, kDayEnvironment},
        {"racing after night", {2, 3}, kNightEnvironment},
        {"day after night", {2, 1}, kDayEnvironment},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row must start clean: the night row comes just before racing on a fresh start, and
        // without the reset racing would keep night instead of the expected day.
        constant::resetPlayState();
        // The modes are chosen one after another, and only the career modes change the
        // environment. With {2, 3} night is set first and racing leaves it there.
        for (int mode : c.modes) menu().ModetnPressed(mode);
        EXPECT_EQ(constant::currentMode, c.modes.back());
        EXPECT_EQ(constant::additiveSceneDayNightIndex, c.environment);
        EXPECT_TRUE(active(kGarage));
    }
}

TEST_F(MenuTest, TheEnvironmentBehindTheGarageShowsOnlyWhileTheGarageIsUp) {
    open();
    ASSERT_TRUE(menu().envirnement) << "the day environment's world was found";
    EXPECT_FALSE(menu().envirnement->activeInHierarchy());
    toGarage(1);
    EXPECT_TRUE(menu().envirnement->activeInHierarchy());
    // Bus 1 is owned from the start, so its card offers Play and leads on to the level list.
    press(std::string(kGarage) + "/Bus1Properties/Owned/Play");
    EXPECT_TRUE(active(kLevels));
    EXPECT_FALSE(menu().envirnement->activeInHierarchy());
    press(std::string(kLevels) + "/Back");
    EXPECT_TRUE(menu().envirnement->activeInHierarchy());
    press(std::string(kGarage) + "/Back");
    EXPECT_TRUE(active(kModes));
    EXPECT_FALSE(menu().envirnement->activeInHierarchy());
}

// The garage's Play: the level list, then the interstitial if one is loaded, then the overlay
// and the medium rectangle for 10 s of real time.
void MenuTest::playFromGarage(bool online) {
    open(online);
    toGarage(1);
    network().close(); // Play's interstitial
    // Without these seconds the garage's own Play could find no interstitial ready, and the online
    // run would follow the offline path.
    rt.runFor(3);      // and the next one loaded
    press(std::string(kGarage) + "/Bus1Properties/Owned/Play");
    EXPECT_TRUE(active(kLevels));
    // Online, the interstitial comes first and holds the overlay back; offline, the overlay is up
    // in the same call. The two expectations are therefore exact opposites.
    EXPECT_EQ(network().fullScreenAd().has_value(), online);
    EXPECT_EQ(active(kOverlay), !online) << "the overlay waits for the interstitial to close";
    if (online) {
        network().close();
        // The overlay is raised in answer to the ad closing, so a couple of frames pass before it
        // is looked for.
        rt.step(2);
        EXPECT_TRUE(active(kOverlay));
    }
    rt.runFor(1);
    EXPECT_EQ(network().bannerAt(engine::ads::AdPosition::BottomRight).has_value(), online) << "it loads first";
    // The overlay's 10 s are checked from both sides: 1 + 8.5 = 9.5 s finds it still up, and 0.7 s
    // more makes 10.2 s, when it and the rectangle must be gone.
    rt.runFor(8.5);
    EXPECT_TRUE(active(kOverlay));
    EXPECT_TRUE(active(kLevels)) << "the level panel stays under the overlay";
    rt.runFor(0.7);
    EXPECT_FALSE(active(kOverlay));
    EXPECT_FALSE(network().bannerAt(engine::ads::AdPosition::BottomRight).has_value());
}

TEST_F(MenuTest, WithNoInterstitialTheGaragesPlayShowsTheOverlayAtOnceFor10Seconds) { playFromGarage(false); }

TEST_F(MenuTest, WithAnInterstitialTheGaragesPlayShowsTheOverlayOnceItCloses) { playFromGarage(true); }

TEST_F(MenuTest, EveryPanelSwitchHidesTheBannerOverlay) {
    open();
    for (const char* panel : {"MainMenuPanel", "ModeSelection", "CharcterPanel", "LevelPanel", "LoadingPanel"}) {
        SCOPED_TRACE(panel);
        // The overlay is raised again for every panel, so each switch has to hide it by itself and
        // cannot pass because of the one before.
        menu().onIntersitialCompleteTobannerView();
        ASSERT_TRUE(active(kOverlay));
        menu().disableEnablePanel(panel);
        EXPECT_FALSE(active(kOverlay));
        EXPECT_TRUE(active(std::string("Canvas/") + panel));
        int shown = 0;
        // Each visible panel adds one, so a sum of 1 means the requested panel is up and the other
        // four are hidden.
        for (const char* other : {kMain, kModes, kGarage, kLevels, "Canvas/LoadingPanel"}) shown += active(other);
        EXPECT_EQ(shown, 1);
        if (std::string(panel) == "LoadingPanel") break;
    }
}

// Level buttons follow the stored locks of the current mode; an ad opens one level of one mode.
TEST_F(MenuTest, LevelButtonsShowEachModesLocksAndAnAdOpensOneLevelOfOneMode) {
    open(true);
    // This opens level 3 of mode 1 and nothing in modes 2 and 3, which is why only the first row
    // below expects {1, 3}. Level 1 is open in all three rows because the menu seeds it.
    engine::Prefs::setInt("unlocklevel31", 1);
    engine::Prefs::setInt("unlocklevel52", 7); // anything but 1 is locked
    struct Case {
        int mode;
        std::vector<int> open;
    };
    for (const Case& c : {Case{1, {1, 3}}, Case{2, {1}}, Case{3, {1}}}) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        constant::currentMode = c.mode;
        // The level panel reads the locks when it is opened, so the test leaves it for the main
        // menu and comes back after changing the mode.
        menu().disableEnablePanel("MainMenuPanel");
        menu().disableEnablePanel("LevelPanel");
        for (int level = 1; level <= constant::totallevel; ++level) {
            // Each level has an open button and a locked one. Checking both catches a level that
            // shows two faces or none.
            bool opened = std::find(c.open.begin(), c.open.end(), level) != c.open.end();
            std::string base = std::string(kLevels) + "/Level" + std::to_string(level);
            EXPECT_EQ(active(base), opened) << level;
            EXPECT_EQ(active(base + "Locked"), !opened) << level;
        }
    }
    constant::currentMode = 2;
    menu().disableEnablePanel("MainMenuPanel");
    menu().disableEnablePanel("LevelPanel");
    // An advert brought up by the panel switches would hide the one under test, so it is closed
    // first, and the next 2 s let the rewarded ad be ready.
    network().close();
    rt.runFor(2);
    press(std::string(kLevels) + "/Level4Locked");
    ASSERT_TRUE(network().fullScreenAd().has_value()) << "the unlock ad shows";
    // Closing without watchToEnd() is the early exit. Level 4 of mode 2 must stay locked, and the
    // absence of its key unlocklevel42 shows it.
    network().close();
    EXPECT_FALSE(engine::Prefs::hasKey("unlocklevel42")) << "an ad closed early pays nothing";
    rt.runFor(3);
    press(std::string(kLevels) + "/Level4Locked");
    ASSERT_TRUE(network().watchToEnd());
    network().close();
    // The reward is handled in the frames after the ad closes, so the key is read only then.
    rt.step(2);
    EXPECT_EQ(engine::Prefs::getInt("unlocklevel42"), 1);
    // The same level in mode 1 has its own key, unlocklevel41, and must not open along with it.
    EXPECT_FALSE(engine::Prefs::hasKey("unlocklevel41"));
    EXPECT_TRUE(active(std::string(kLevels) + "/Level4")) << "turns unlocked while the panel stays open";
    EXPECT_FALSE(active(std::string(kLevels) + "/Level5"));
}

TEST_F(MenuTest, RepeatedVisitsLeaveOneHandlerPerLevelButtonAndALevelStartsWithItsNumber) {
    open();
    constant::currentMode = 1;
    // Together with the opening after the loop, the level panel is shown five times. Handlers
    // added on each visit without removing the old ones would give five per button, and one press
    // would then start the level five times.
    for (int i = 0; i < 4; ++i) {
        menu().disableEnablePanel("LevelPanel");
        menu().disableEnablePanel("MainMenuPanel");
    }
    menu().disableEnablePanel("LevelPanel");
    for (const char* path : {"/Level1", "/Level2Locked", "/Level11Locked"})
        EXPECT_EQ(object(std::string(kLevels) + path).getComponent<engine::Button>()->onClick().runtimeListenerCount(), 1) << path;

    // Level 1 is the one unlocked by the seeding, so its open button can be pressed and must pass
    // on its own number.
    press(std::string(kLevels) + "/Level1");
    EXPECT_EQ(constant::currentLevel, 1);
    EXPECT_TRUE(console.contains("level numbers....1"));
    EXPECT_TRUE(active("Canvas/LoadingPanel"));
    EXPECT_TRUE(active(kLevels)) << "the loading panel shows over the level list";
}

TEST_F(MenuTest, WithNoAdLoadedALockedLevelAndTheLockedModeStayLocked) {
    open();
    menu().disableEnablePanel("LevelPanel");
    press(std::string(kLevels) + "/Level2Locked");
    menu().disableEnablePanel("ModeSelection");
    press(std::string(kModes) + "/RacingLocked/WatchAd");
    // The second gives a wrongly granted reward time to arrive, so the missing keys below are not
    // merely read too early.
    rt.runFor(1);
    EXPECT_FALSE(engine::Prefs::hasKey("unlocklevel21"));
    EXPECT_FALSE(engine::Prefs::hasKey("Mode1"));
    EXPECT_TRUE(active(std::string(kModes) + "/RacingLocked"));
}

// Despite its name, the key Mode1 guards the racing mode: racing shows its open button only when
// the key holds 1.
TEST_F(MenuTest, TheGatedModeShowsItsLockedFaceUntilModeOneHoldsOne) {
    open(true);
    press(std::string(kMain) + "/Play");
    EXPECT_TRUE(active(std::string(kModes) + "/RacingLocked"));
    EXPECT_FALSE(active(std::string(kModes) + "/Racing"));
    network().close();
    // The rewarded ad needs this time to be ready, or the press on WatchAd would do nothing, as in
    // the test without ads.
    rt.runFor(2);
    press(std::string(kModes) + "/RacingLocked/WatchAd");
    ASSERT_TRUE(network().watchToEnd());
    network().close();
    rt.step(2);
    EXPECT_EQ(engine::Prefs::getInt("Mode1"), 1);
    EXPECT_TRUE(active(std::string(kModes) + "/Racing"));
    EXPECT_FALSE(active(std::string(kModes) + "/RacingLocked"));

    // career progress writes the same key: a later visit finds the mode open
    engine::Prefs::deleteKey("Mode1");
    // The mode panel chooses the racing face when it opens. Going by way of the main menu makes it
    // read the key again, first missing and then 1.
    menu().disableEnablePanel("MainMenuPanel");
    menu().disableEnablePanel("ModeSelection");
    EXPECT_TRUE(active(std::string(kModes) + "/RacingLocked"));
    engine::Prefs::setInt("Mode1", 1);
    menu().disableEnablePanel("MainMenuPanel");
    menu().disableEnablePanel("ModeSelection");
    EXPECT_TRUE(active(std::string(kModes) + "/Racing"));
}

TEST_F(MenuTest, TheArrowsWrapRoundTheSixBusesAndEachShowsItsPriceAndFace) {
    open();
    toGarage(1);
    EXPECT_EQ(garage().selectedBus(), 1);
    EXPECT_EQ(constant::currentPlayer, 1);
    EXPECT_EQ(text(std::string(kGarage) + "/PricePlate/Value"), "0");
    EXPECT_TRUE(active(std::string(kGarage) + "/Bus1Properties/Owned"));
    // The presses trace a full round: 1 back to 6, forward to 1 and 2, four more to 6, and one
    // more to 1. A plain remainder by six would give 0 for bus 6, which is why the ends matter.
    press(std::string(kGarage) + "/Previous");
    EXPECT_EQ(garage().selectedBus(), 6) << "previous from the first bus is the last";
    press(std::string(kGarage) + "/Next");
    press(std::string(kGarage) + "/Next");
    EXPECT_EQ(garage().selectedBus(), 2);
    EXPECT_EQ(constant::currentPlayer, 2) << "browsing alone makes the bus the current one";
    // Prices are looked up by bus number, so entry 2 is the price of bus 2 and no shift by one is
    // needed.
    EXPECT_EQ(text(std::string(kGarage) + "/PricePlate/Value"), std::to_string(garage().prices[2]));
    EXPECT_TRUE(active(std::string(kGarage) + "/Bus2Properties/Locked"));
    // Only the card of the bus on show is active; moving on has to hide the previous one.
    EXPECT_FALSE(active(std::string(kGarage) + "/Bus1Properties"));
    for (int i = 0; i < 4; ++i) press(std::string(kGarage) + "/Next");
    EXPECT_EQ(garage().selectedBus(), 6);
    press(std::string(kGarage) + "/Next");
    EXPECT_EQ(garage().selectedBus(), 1) << "next from the last bus is the first; bus 0 is never chosen";

    // the rig reaches the bus's camera point in `cameraspeed` seconds
    press(std::string(kGarage) + "/Next");
    // The tenth of a second beyond the travel time lets the last frame of the move land, so the
    // rig can be compared with its goal closely.
    rt.runFor(garage().cameraspeed + 0.1);
    EXPECT_LT(glm::length(garage().Camerapos->localPosition() - garage().playerCameraPosition[2]->localPosition()), 0.01f);

    // locked bus left by the back button stays the current bus
    press(std::string(kGarage) + "/Back");
    // The garage keeps no separate confirmed choice: looking at bus 2 was enough to make it
    // current, though it is still locked.
    EXPECT_EQ(constant::currentPlayer, 2);
    EXPECT_FALSE(object("Garage/Buses/GarageBus2").activeSelf()) << "leaving hides the buses";
}

TEST_F(MenuTest, BuyingTakesThePriceWhenTheCoinsCoverItAndShowsThePanelWhenNot) {
    open();
    toGarage(1);
    press(std::string(kGarage) + "/Next");
    const int price = garage().prices[2];
    ASSERT_GT(price, 0);
    // One coin short is the closest balance that must be refused, and the later purchase with
    // exactly the price is the closest that must be accepted.
    engine::Prefs::setInt("Coins", price - 1);
    press(std::string(kGarage) + "/Bus2Properties/Locked/Buy");
    EXPECT_TRUE(active(std::string(kGarage) + "/NotEnoughCoins"));
    EXPECT_TRUE(console.contains("not coins"));
    EXPECT_EQ(engine::Prefs::getInt("Coins"), price - 1);
    EXPECT_FALSE(engine::Prefs::hasKey("unlockCharcter2"));
    EXPECT_FALSE(active(std::string(kGarage) + "/Bus2Properties")) << "the bus's card waits under the panel";
    // The panel has to be closed before buying again, since the bus's card, with the Buy button on
    // it, is hidden while the panel is up.
    press(std::string(kGarage) + "/NotEnoughCoins/Box/Close");
    EXPECT_FALSE(active(std::string(kGarage) + "/NotEnoughCoins"));
    rt.step(); // the card comes back on the next frame
    EXPECT_TRUE(active(std::string(kGarage) + "/Bus2Properties"));

    engine::Prefs::setInt("Coins", price);
    press(std::string(kGarage) + "/Bus2Properties/Locked/Buy");
    EXPECT_EQ(engine::Prefs::getInt("Coins"), 0) << "a price equal to the balance is affordable";
    EXPECT_EQ(engine::Prefs::getInt("unlockCharcter2"), 1);
    EXPECT_TRUE(active(std::string(kGarage) + "/Bus2Properties/Owned"));
    EXPECT_FALSE(active(std::string(kGarage) + "/Bus2Properties/Locked"));
    EXPECT_EQ(text(std::string(kGarage) + "/Coins/Value"), "0");
}

TEST_F(MenuTest, TheGaragesRewardedCoinsStopAtTheLimitOfTheBalance) {
    open(true);
    toGarage(1);
    network().close();
    rt.runFor(3);
    // The ad pays 200 coins, so the plain sum would end 100 above the limit. The balance stops at
    // kMaxCoins and the excess is lost.
    engine::Prefs::setInt("Coins", kMaxCoins - 100);
    press(std::string(kGarage) + "/CoinsAd");
    ASSERT_TRUE(network().watchToEnd());
    network().close();
    rt.step(2);
    EXPECT_EQ(engine::Prefs::getInt("Coins"), kMaxCoins);
}

TEST_F(MenuTest, TheGaragesAdsPayTwoHundredCoinsOrLendTheBusForOneLevel) {
    open(true);
    toGarage(1);
    network().close();
    rt.runFor(3);
    engine::Prefs::setInt("Coins", 35);
    press(std::string(kGarage) + "/CoinsAd");
    ASSERT_TRUE(network().watchToEnd());
    network().close();
    rt.step(2);
    EXPECT_EQ(engine::Prefs::getInt("Coins"), 235);
    EXPECT_EQ(text(std::string(kGarage) + "/Coins/Value"), "235");

    // The ad just watched is used up, so the next one gets time to load before Try is pressed.
    rt.runFor(3);
    // Two steps from bus 1 reach bus 3, which is not owned and so shows the locked card with its
    // Try button.
    press(std::string(kGarage) + "/Next");
    press(std::string(kGarage) + "/Next");
    press(std::string(kGarage) + "/Bus3Properties/Locked/Try");
    ASSERT_TRUE(network().watchToEnd());
    network().close();
    rt.step(2);
    EXPECT_TRUE(active(std::string(kGarage) + "/Congratulation"));
    // The message stays for about 2 s before the level list opens: at 1.9 s it must still be
    // there, and after 0.2 s more the list must be up.
    rt.runFor(1.9);
    EXPECT_TRUE(active(std::string(kGarage) + "/Congratulation"));
    rt.runFor(0.2);
    EXPECT_TRUE(active(kLevels));
    EXPECT_FALSE(object(kGarage).activeSelf());
    EXPECT_EQ(constant::currentPlayer, 3);
    // The loan lives only in the current bus number, which is 3 here; nothing is stored, so the
    // bus stays locked in the garage.
    EXPECT_FALSE(engine::Prefs::hasKey("unlockCharcter3")) << "lent, not bought";
}

TEST_F(MenuTest, SpecificationBarsFillFromEmptyToTheirValuesEachTimeTheBusIsShown) {
    open();
    toGarage(1);
    auto* bar = object(std::string(kGarage) + "/Bus1Properties/Specs/Spec0/Fill").getComponent<engine::Image>();
    rt.runFor(1);
    // The full value is measured from the scene once the filling has ended, so the test holds when
    // the bus's figures are changed there.
    const float full = bar->fillAmount();
    EXPECT_GT(full, 0.1f);
    // Leaving bus 1 and returning shows its card again. No frame runs between the press and the
    // check, so the bar must be empty at that moment.
    press(std::string(kGarage) + "/Next");
    press(std::string(kGarage) + "/Previous");
    EXPECT_EQ(bar->fillAmount(), 0);
    // The fill is caught partway at 0.4 s and must have finished at 0.9 s, when it has to equal
    // the earlier value.
    rt.runFor(0.4);
    EXPECT_GT(bar->fillAmount(), 0);
    EXPECT_LT(bar->fillAmount(), full);
    rt.runFor(0.5);
    EXPECT_FLOAT_EQ(bar->fillAmount(), full);
}

// The orbit: within one press the stored pitch runs on past a limit that the view keeps; the next
// press starts again from the camera's real angles.
TEST_F(MenuTest, DraggingHoldsThePitchWithinTheLimitsWithinAPressAndAcrossPresses) {
    open();
    toGarage(1);
    auto& scroller = *rt.findObjectsOfType<GarageScroller>(true).at(0);
    scroller.yMinLimit = -20; // the default, where the camera reads a pitch below 0 as nearly 360
    scroller.yMaxLimit = 40;
    // The garage is closed and opened again because the starting pitch is set on opening, and the
    // limits were changed after the first time.
    menu().disableEnablePanel("ModeSelection");
    menu().disableEnablePanel("CharcterPanel");
    auto& camera = scroller.targetCamera->transform();
    auto& input = engine::Input::of(rt);
    // Euler angles are read here from 0 to 360, so values above 180 are turned into negative ones:
    // 350 becomes -10 and can be compared with a limit of -20.
    auto pitch = [&] {
        float p = camera.eulerAngles().x;
        return p > 180 ? p - 360 : p;
    };
    // Moves the held pointer by the same amount in each frame. The pointer may leave the window:
    // 120 frames of -20 take it from 360 down to -2040. A step of 0 holds it still while frames
    // pass.
    auto drag = [&](float dy, int frames) {
        for (int i = 0; i < frames; ++i) {
            input.setPointer(input.pointerPosition(0) + engine::Vec2(0, dy), true);
            rt.step(1);
        }
    };
    EXPECT_NEAR(pitch(), -20, 0.01f) << "each opening starts at the lowest pitch";
    input.setPointer({640, 360}, true);
    // One frame with the pointer down and unmoved begins the press, so the drag that follows is
    // measured from this point.
    rt.step(1);
    drag(-20, 120); // down: below the lower limit
    EXPECT_NEAR(pitch(), -20, 0.01f);
    EXPECT_LT(scroller.storedRotation().x, -25) << "the stored pitch is not clamped";
    drag(20, 40); // back up: the excess is undone first
    EXPECT_NEAR(pitch(), -20, 0.01f);
    // The counter is shared by the two search loops, so the later limit of 2000 includes the
    // frames spent here. Both limits only stop a search that would not end.
    int frames = 0;
    while (scroller.storedRotation().x < -19 && frames++ < 600) drag(20, 1);
    drag(20, 5);
    EXPECT_GT(pitch(), -20) << "the view moves once the excess is undone";
    EXPECT_NEAR(pitch(), scroller.storedRotation().x, 0.01f);
    // Far more movement than the range needs, so the view must come to rest at the upper limit of
    // 40.
    drag(20, 300);
    EXPECT_NEAR(pitch(), 40, 0.01f);
    input.setPointer(input.pointerPosition(0), false);
    rt.step(1);

    // down below 0 for a new press, which starts from the camera's real angle read as a signed
    // one (-10, not 350, which the upper limit would make 40)
    input.setPointer({640, 360}, true);
    rt.step(1);
    while (pitch() > -10 && frames++ < 2000) drag(-20, 1);
    drag(0, 400); // held still until the drag's momentum has died away
    input.setPointer(input.pointerPosition(0), false);
    rt.step(1);
    // The angle is read after the release and kept, since the new press has to take up the camera
    // from here. It must be clearly below 0, or the signed reading would not be tested.
    const float low = pitch();
    ASSERT_LT(low, -5);
    input.setPointer({640, 360}, true);
    rt.step(1);
    EXPECT_NEAR(scroller.storedRotation().x, low, 0.5f);
    drag(0, 2);
    EXPECT_NEAR(pitch(), low, 2.0f) << "no jump to the upper limit";
    input.setPointer(input.pointerPosition(0), false);
    rt.step(1);
    EXPECT_NEAR(glm::length(camera.position() - scroller.orbitCenter->position()), 15, 0.05f) << "it orbits the bus";
}

TEST_F(MenuTest, APressZoomsInAndAHeldPressFadesTheGarageOutUntilReleased) {
    open();
    toGarage(1);
    auto& scroller = *rt.findObjectsOfType<GarageScroller>(true).at(0);
    auto& input = engine::Input::of(rt);
    input.setPointer({640, 360}, true);
    // Just short of the half second that counts as holding: the press has already narrowed the
    // view from 60 to 55, but the garage's controls are still fully visible.
    rt.runFor(0.45);
    EXPECT_NEAR(scroller.targetCamera->fieldOfView, 55, 0.5f);
    EXPECT_NEAR(scroller.canvasGroup->alpha(), 1, 0.01f);
    // The press is now 1.65 s old and the pointer has not moved, which leaves time for both the
    // hold to be recognised and the fade to finish.
    rt.runFor(1.2);
    EXPECT_NEAR(scroller.canvasGroup->alpha(), 0, 0.01f) << "held still for over 0.5 s";
    input.setPointer({640, 360}, false);
    // Letting go undoes both effects, and 0.6 s is enough for the controls to return and the view
    // to widen to 60.
    rt.runFor(0.6);
    EXPECT_NEAR(scroller.canvasGroup->alpha(), 1, 0.01f);
    EXPECT_NEAR(scroller.targetCamera->fieldOfView, 60, 0.01f);
}

TEST_F(MenuTest, TheMouseWheelMovesTheCameraNearerOrFurtherWithinItsLimits) {
    open();
    toGarage(1);
    auto& scroller = *rt.findObjectsOfType<GarageScroller>(true).at(0);
    auto distance = [&] { return glm::length(scroller.targetCamera->transform().position() - scroller.orbitCenter->position()); };
    const float start = distance();
    auto& input = engine::Input::of(rt);
    // The expected distance is a share of the current one: a notch forward multiplies it by 1 -
    // kWheelStep, so steps shrink as the camera comes nearer.
    input.scroll(1);
    rt.step(1);
    EXPECT_NEAR(distance(), start * (1 - GarageScroller::kWheelStep), 0.01f) << "a notch away from the user zooms in";
    // A frame without scrolling follows, because a notch that was not used up would move the
    // camera again here.
    rt.step(1);
    EXPECT_NEAR(distance(), start * (1 - GarageScroller::kWheelStep), 0.01f) << "a notch counts once";
    // Forty notches are more than enough to cross the whole range, so the camera must end exactly
    // on the nearest distance and, after the second loop, on the furthest.
    for (int i = 0; i < 40; ++i) {
        input.scroll(1);
        rt.step(1);
    }
    EXPECT_NEAR(distance(), scroller.minOrbitDistance, 0.01f);
    for (int i = 0; i < 40; ++i) {
        input.scroll(-1);
        rt.step(1);
    }
    EXPECT_NEAR(distance(), scroller.maxOrbitDistance, 0.01f);
}

TEST_F(MenuTest, KeysMoveTheFocusPressTheFocusedButtonAndGoBackAPanel) {
    open();
    EXPECT_FALSE(active("Canvas/FocusFrame")) << "drawn only once the keyboard is used";
    // The first key press only brings up the frame, with the focus on Play. It takes the second
    // one to move on to the next button.
    tap("down");
    EXPECT_TRUE(active("Canvas/FocusFrame"));
    auto* nav = engine::KeyNavigation::current(rt);
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(&nav->focused()->gameObject(), &object(std::string(kMain) + "/Play"));
    tap("down");
    EXPECT_EQ(&nav->focused()->gameObject(), &object(std::string(kMain) + "/MoreGames"));
    tap("left");
    EXPECT_EQ(&nav->focused()->gameObject(), &object(std::string(kMain) + "/RateUs"));
    tap("return");
    EXPECT_TRUE(console.contains("Open link: " + MenuLinks::storePage())) << "Enter pressed RATE US";
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the address begins with https.
    EXPECT_EQ(MenuLinks::storePage().rfind("https://", 0), 0u);

    // Up leads from the lower row back to Play, and Enter then acts on whatever has the focus,
    // just as a click would.
    tap("up");
    tap("return");
    EXPECT_TRUE(active(kModes)) << "Enter pressed Play";
    EXPECT_FALSE(active(kGarage)) << "the same press does not go on into the next panel";
    // The new panel has put the focus on its own first button, so Enter works at once without an
    // arrow key.
    tap("return");
    EXPECT_TRUE(active(kGarage)) << "the mode panel's first button is career by day";
    tap("right");
    EXPECT_EQ(garage().selectedBus(), 2) << "the right arrow is the garage's next arrow";
    // Back goes up one panel at a time, from the garage to the modes and then to the main menu,
    // and the controller's button does the same as Escape.
    tap("escape");
    EXPECT_TRUE(active(kModes));
    tap("pad b"); // the controller's B
    EXPECT_TRUE(active(kMain));
    tap("escape");
    EXPECT_TRUE(active("Canvas/QuitPanel")) << "the main menu asks before quitting";
    // On the quit panel Escape means no: it closes the question and must not request the end of
    // the game.
    tap("escape");
    EXPECT_FALSE(active("Canvas/QuitPanel"));
    EXPECT_FALSE(rt.quitRequested());
    tap("escape");
    // The question opens with the focus on another button, so one step to the left is needed
    // before Enter confirms the quit.
    tap("left");
    tap("return");
    EXPECT_TRUE(rt.quitRequested());
}

} // namespace
} // namespace game
