/*
 * Loads the game's real scenes into a simulated runtime, opens one panel at a time, brings the ads
 * up and asks layoutProblems for overlaps. The window and renderer are made once for the suite,
 * while fresh() replaces the runtime and its preferences before each case. A case then runs in a
 * fixed order: load the scene, let time pass, press or call its way to the panel, showAds, and
 * expectClear last. Presses only click, so the runtime has to be advanced before their effects are
 * measured. Overlaps are checked on each screen shape, and pictures are written for 1280×720
 * alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "app/game_setup.h"
#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/platform/ads/ads_sdk.h"
#include "engine/prefs/pref_store.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/window.h"
#include "engine/scene_io/scene_files.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/ads/adsManager.h"
#include "game/environment/AutoTyping.h"
#include "game/level/GamePlay.h"
#include "game/level/LevelController.h"
#include "game/state/GameManager.h"
#include "game/state/numbering.h"
#include "game/state/start_argument.h"
#include "layout_check.h"
#include "tests/engine/render/offscreen.h"

namespace coachline {
namespace {

// The offscreen window is opened at this size and never resized, so this is also the one shape
// that expectClear can draw.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// The shapes of screen every panel is checked on (full screen): the pictures' 16:9, the 16:10 of
// many laptops, an ultra-wide 21:9 and an old 4:3, to which the canvases and the ads expand.
const engine::Vec2 kScreens[] = {{kWidth, kHeight}, {1280, 800}, {2560, 1080}, {1024, 768}};

// Whole pixels for failure messages: {1280, 800} gives "1280x800". The casts drop the decimals
// that to_string would print for a float.
std::string shapeName(engine::Vec2 screen) {
    return std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y));
}

// The level's message `index`, as the end of a cut scene shows it.
void showMessage(int index) {
    // The manager is reached through its static instance, so a gameplay scene must be loaded
    // first. A failed ASSERT leaves only this helper; the calling test goes on with its failure
    // recorded.
    auto* registry = game::GameManager::instance.get();
    ASSERT_TRUE(registry && registry->autotyping);
    auto* level = dynamic_cast<game::LevelController*>(registry->currentlevel.get());
    // Message 1 needs at least two objectives. The size is cast to int so that the comparison with
    // `index` is between signed values.
    ASSERT_TRUE(level && static_cast<int>(level->objective.size()) > index);
    registry->autotyping->SetObjectiveText(level->objective[static_cast<size_t>(index)], index);
}

// Does for the case table's lambdas what press() does for the fixture: they capture nothing, so
// the runtime is reached through the GamePlay they are given.
void clickAt(game::GamePlay& g, const std::string& path) {
    engine::GameObject* o = g.gameObject().runtime().findObject(path);
    ASSERT_NE(o, nullptr) << path;
    auto* b = o->getComponent<engine::Button>();
    ASSERT_TRUE(b && b->acceptsInput()) << path;
    b->click();
}

// Every panel as a player meets it, with the ads that can come with it on screen: no two texts or
// buttons overlap and none lies under an ad, on each shape of screen. Each case also leaves its
// picture at 1280×720.
class PanelLayout : public ::testing::Test {
protected:
    // Nothing is asserted here. If the window or the renderer can't be made, the null pointers
    // tell SetUp to skip each test.
    static void SetUpTestSuite() {
        engine::test::openOffscreen(kWidth, kHeight, window_, renderer_, error_, error_);
    }
    static void TearDownTestSuite() {
        // The renderer goes first because it draws through the window's OpenGL context.
        renderer_.reset();
        window_.reset();
    }
    void SetUp() override {
        // A skip in SetUp returns at once and keeps the test body from running, so the tests may
        // use renderer_ without checking it.
        if (!window_ || !renderer_) GTEST_SKIP() << "no OpenGL context can be made here: " << error_;
        registerAllComponents();
        engine::Console::setEcho(false);
    }
    void fresh(engine::Vec2 screen = {kWidth, kHeight}) {
        screen_ = screen;
        // The old runtime is destroyed before the next is built. Assigning straight away would
        // construct the new one while the old one was still alive, and the game keeps its managers
        // in static instances.
        rt.reset();
        rt = std::make_unique<engine::Runtime>();
        // An in-memory store gives each case empty preferences and leaves the player's saved ones
        // alone. It has to be installed before setInt, which names no runtime.
        engine::Prefs::use(*rt, engine::PrefStore::inMemory());
        engine::Prefs::setInt("privacyonce", 1);
        engine::SceneFiles::install(*rt, COACHLINE_SOURCE_DIR "/assets");
        // Set before any scene loads, so that the canvases are laid out for this shape from their
        // first frame.
        engine::UiSystem::of(*rt).setScreenSize(screen);
    }

    // Checks that the button exists and accepts input, then clicks it without advancing time. A
    // hidden or blocked button therefore fails with its path instead of being clicked anyway.
    void press(const std::string& path) {
        engine::GameObject* o = rt->findObject(path);
        ASSERT_NE(o, nullptr) << path;
        auto* b = o->getComponent<engine::Button>();
        ASSERT_TRUE(b && b->acceptsInput()) << path;
        b->click();
    }
    void closeAd() { engine::ads::AdsSdk::of(*rt).network().close(); }
    // The top banner, and with `medium` the medium rectangle too, loaded and on screen.
    void showAds(bool medium) {
        // Needs a loaded scene. If the manager is missing, this returns before the two seconds are
        // run, and the caller still goes on to measure.
        auto* ads = game::adsManager::instance.get();
        ASSERT_NE(ads, nullptr);
        ads->ShowBanner(engine::ads::AdSize::smartBanner(), engine::ads::AdPosition::Top);
        if (medium) ads->ShowMediumBanner(engine::ads::AdSize::mediumRectangle(), engine::ads::AdPosition::BottomRight);
        rt->runFor(2); // the ads load, and the panels' own entrances end
        closeAd();
    }
    void expectClear(const std::string& name) {
        // ADD_FAILURE doesn't stop the function, so one run lists each overlap and still writes
        // the picture that shows them.
        for (const std::string& problem : test::layoutProblems(*rt, screen_))
            ADD_FAILURE() << name << " on " << shapeName(screen_) << ": " << problem;
        if (screen_ != engine::Vec2{kWidth, kHeight}) return; // the window draws the pictures' shape only
        renderer_->draw(*rt, kWidth, kHeight);
        engine::Picture p = engine::readFramebuffer(kWidth, kHeight);
        std::filesystem::path dir = std::filesystem::path(COACHLINE_BINARY_DIR) / "artifacts" / "panels";
        // Succeeds when the folder already exists, so later cases and repeated runs reuse it. A
        // picture of the same name is written again.
        std::filesystem::create_directories(dir);
        std::string error;
        EXPECT_TRUE(engine::writePng(p, (dir / (name + ".png")).string(), error)) << error;
        std::cout << "picture: " << (dir / (name + ".png")).string() << "\n";
    }

    std::unique_ptr<engine::Runtime> rt;
    engine::Vec2 screen_{kWidth, kHeight};
    static inline std::unique_ptr<engine::Window> window_;
    static inline std::unique_ptr<engine::Renderer> renderer_;
    static inline std::string error_;
};

// Runs 7 cases on 4 shapes, 28 in all, each from a newly loaded menu so that no panel stays open
// from the case before.
TEST_F(PanelLayout, MenuPanelsKeepClearOfEachOtherAndOfTheAds) {
    struct Case {
        const char* name;
        // Button paths in the order a player presses them; each must be reachable from the panel
        // that the one before opened.
        std::vector<const char*> presses;
        bool medium;
    };
    const Case cases[] = {
        {"main_menu", {}, false},
        {"mode_selection", {"Canvas/MainMenuPanel/Play"}, false},
        {"settings_from_the_menu", {"Canvas/MainMenuPanel/Settings"}, false},
        {"leave_the_game", {"Canvas/MainMenuPanel/Quit"}, false},
        {"garage", {"Canvas/MainMenuPanel/Play", "Canvas/ModeSelection/CareerDay"}, false},
        {"not_enough_coins",
         {"Canvas/MainMenuPanel/Play", "Canvas/ModeSelection/CareerDay", "Canvas/CharcterPanel/Next",
          "Canvas/CharcterPanel/Bus2Properties/Locked/Buy"},
         false},
        {"level_list",
         {"Canvas/MainMenuPanel/Play", "Canvas/ModeSelection/CareerDay", "Canvas/CharcterPanel/Bus1Properties/Owned/Play"},
         true},
    };
    for (engine::Vec2 screen : kScreens) {
        for (const Case& c : cases) {
            // Failures raised inside press, showAds and expectClear carry the helper's line, so
            // this trace is what tells which case and shape they belong to.
            SCOPED_TRACE(std::string(c.name) + " on " + shapeName(screen));
            fresh(screen);
            ASSERT_TRUE(rt->loadSceneNow(game::kMenuScene));
            rt->runFor(1);
            closeAd();
            for (const char* path : c.presses) {
                press(path);
                // Gives the opened panel time before its own buttons are pressed. For level_list
                // the simulated time is 1 + 3 × 0.5 + 2 = 4.5 seconds, the last two being in
                // showAds.
                rt->runFor(0.5);
                closeAd();
            }
            showAds(c.medium);
            expectClear(c.name);
        }
    }
}

TEST_F(PanelLayout, GameplayPanelsKeepClearOfTheHudOfEachOtherAndOfTheAds) {
    using Step = std::function<void(game::GamePlay&)>;
    struct Case {
        const char* name;
        // Passed to applyStartArgument. In this table the night cases begin with 2 and the race
        // with 3.
        const char* start;
        bool drive; // past the objective
        // Brings up the panel under test, after the engine has been started if `drive` is set.
        Step step;
        bool medium;
    };
    const Case cases[] = {
        {"objective", "1,1,1", false, [](game::GamePlay&) {}, false},
        {"start_engine", "1,1,1", false, [](game::GamePlay& g) { g.OkBtnPressed(); }, false},
        {"message", "1,2,1", true, [](game::GamePlay&) { showMessage(1); }, false},
        {"message_night", "2,2,1", true, [](game::GamePlay&) { showMessage(1); }, false},
        {"seat_belt_check", "1,1,1", true, [](game::GamePlay& g) { g.SetSeatBeltDetails(); }, false},
        {"seat_belt_check_night", "2,1,1", true, [](game::GamePlay& g) { g.SetSeatBeltDetails(); }, false},
        {"paused_over_the_seat_belt_check", "1,1,1", true, [](game::GamePlay& g) {
             // The order matters: the seat belt check must already be open for the pause panel to
             // come up over it.
             g.SetSeatBeltDetails();
             g.PausebtnPressed();
         }, true},
        {"won_over_the_message", "1,2,1", true, [](game::GamePlay& g) {
             showMessage(1);
             g.winGame();
         }, true},
        {"settings", "1,1,1", true, [](game::GamePlay& g) {
             // The Settings button is inside the pause panel, so the pause comes first. No time
             // passes between the two calls, so the button must accept input at once.
             g.PausebtnPressed();
             clickAt(g, "Canvas/PausePanel/Settings");
         }, true},
        {"parked_at_a_stop", "1,2,1", true, [](game::GamePlay& g) { g.ParkingStartFiller(nullptr); }, false},
        {"driving", "1,1,1", true, [](game::GamePlay&) {}, false},
        {"driving_night", "2,1,1", true, [](game::GamePlay&) {}, false},
        {"paused", "1,1,1", true, [](game::GamePlay& g) { g.PausebtnPressed(); }, true},
        {"level_complete", "1,1,1", true, [](game::GamePlay& g) { g.winGame(); }, true},
        {"level_failed", "1,1,1", true, [](game::GamePlay& g) { g.FailedGame(); }, true},
        {"race_won", "3,1,1", true, [](game::GamePlay& g) { g.winGame(); }, true},
        {"try_the_next_bus", "1,2,1", true, [](game::GamePlay& g) { g.nextbtnpressed(); }, true},
    };
    for (engine::Vec2 screen : kScreens) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on " + shapeName(screen));
            fresh(screen);
            std::string error;
            // Comes after fresh() has put in empty preferences and before the load, so the scene
            // starts with the chosen level.
            ASSERT_TRUE(game::applyStartArgument(c.start, error)) << error;
            ASSERT_TRUE(rt->loadSceneNow(game::kGameplayScene));
            rt->runFor(1.5);
            closeAd();
            if (c.drive) {
                // The objective has to be dismissed before the engine can be started. The 30 steps
                // between let the start button appear, since press() fails on one that doesn't
                // accept input.
                press("Canvas/StartPanel/Ok");
                rt->step(30);
                press("Canvas/StartEngine");
                rt->runFor(1);
            }
            auto* gameplay = rt->findObjectOfType<game::GamePlay>();
            ASSERT_NE(gameplay, nullptr);
            c.step(*gameplay);
            // A short run for the step's panel to begin opening; showAds adds two more seconds
            // before the layout is measured.
            rt->runFor(0.3);
            showAds(c.medium);
            expectClear(c.name);
        }
    }
}

// The HUD a panel hid comes back when it closes, and stays hidden while one panel hands over to
// the next (racing's result to the complete panel).
TEST_F(PanelLayout, TheHudComesBackWhenTheLastPanelOverItCloses) {
    fresh();
    std::string error;
    ASSERT_TRUE(game::applyStartArgument("3,1,1", error)) << error;
    ASSERT_TRUE(rt->loadSceneNow(game::kGameplayScene));
    rt->runFor(1.5);
    closeAd();
    EXPECT_FALSE(rt->findObject("Canvas/Timer")->activeSelf()) << "under the objective";
    press("Canvas/StartPanel/Ok");
    rt->step(30);
    EXPECT_TRUE(rt->findObject("Canvas/Timer")->activeSelf());
    press("Canvas/StartEngine");
    // Longer than the one second of the panel cases, because the checks below need the race's
    // control panel to be active.
    rt->runFor(5);
    ASSERT_TRUE(rt->findObject("Canvas/ControlPanel")->activeSelf()) << "driving";
    auto* gameplay = rt->findObjectOfType<game::GamePlay>();
    gameplay->PausebtnPressed();
    rt->step();
    // activeSelf reads the pedal's own flag, so this shows that the pedal itself was switched off,
    // which a hidden parent alone would not do.
    EXPECT_FALSE(rt->findObject("Canvas/ControlPanel/Accelerate")->activeSelf());
    gameplay->ResumeBtnPressed();
    rt->runFor(1); // the panel's exit
    EXPECT_TRUE(rt->findObject("Canvas/ControlPanel/Accelerate")->activeSelf());
    EXPECT_TRUE(rt->findObject("Canvas/Pause")->activeSelf());
    gameplay->winGame();
    // Long enough for the result panel to hand over to the complete panel. The HUD checks after it
    // fail if closing the first panel brought the HUD back.
    rt->runFor(2.5);
    // The panels are tested with activeInHierarchy, which also requires their parents to be
    // active, so it tells whether they can be on screen.
    ASSERT_TRUE(rt->findObject("Canvas/LevelCompletePanel")->activeInHierarchy());
    EXPECT_FALSE(rt->findObject("Canvas/BeforeLevelComplete")->activeInHierarchy());
    EXPECT_FALSE(rt->findObject("Canvas/ControlPanel/Accelerate")->activeSelf());
    EXPECT_FALSE(rt->findObject("Canvas/Timer")->activeSelf());
}

// The doubling offer opens over the complete panel with both ads on screen.
TEST_F(PanelLayout, TheDoublingOfferKeepsClearOfTheAds) {
    for (engine::Vec2 screen : kScreens) {
        SCOPED_TRACE(shapeName(screen));
        fresh(screen);
        std::string error;
        ASSERT_TRUE(game::applyStartArgument("1,2,1", error)) << error;
        ASSERT_TRUE(rt->loadSceneNow(game::kGameplayScene));
        rt->runFor(1.5);
        closeAd();
        press("Canvas/StartPanel/Ok");
        rt->step(30);
        press("Canvas/StartEngine");
        rt->runFor(1);
        rt->findObjectOfType<game::GamePlay>()->winGame();
        showAds(true);
        // The offer opens during the two seconds of showAds. Without this check, the layout could
        // pass with the offer absent.
        ASSERT_TRUE(rt->findObject("AdsManager/AdsCanvas/RewardedInterPanel")->activeInHierarchy());
        expectClear("doubling_offer");
    }
}

} // namespace
} // namespace coachline
