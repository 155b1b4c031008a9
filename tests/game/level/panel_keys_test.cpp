#include "gameplay_fixture.h"

#include <functional>

#include "engine/platform/ads/ad_network.h"
#include "engine/platform/ads/ads_sdk.h"
#include "engine/ui/input.h"
#include "engine/ui/key_navigation.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/environment/AutoTyping.h"
#include "game/world/PlayerController.h"

namespace game::testing {
namespace {

// The panels over the driving screen answer the keys as the menus do: Enter (or the pad's A)
// presses the focused button, which starts on the panel's way forward, and the arrows walk it
// along the row (the first arrow only shows the frame).
class PanelKeys : public GameplayTest {
protected:
    void tap(const std::string& key) {
        engine::Input::of(rt).pressKey(key);
        rt.step(1);
        engine::Input::of(rt).releaseKey(key);
        rt.step(1);
    }
    void closeAds() {
        auto& network = engine::ads::AdsSdk::of(rt).network();
        while (network.close()) {
        }
    }
    // Frames until `path` is shown (at most `seconds`).
    void waitFor(const std::string& path, double seconds = 5) {
        for (int frame = 0; frame < seconds * 60 && !active(path); ++frame) rt.step(1);
        ASSERT_TRUE(active(path)) << path << " did not open";
    }
    void openLevel(const std::string& start) {
        freshRun();
        open(start);
        waitForAnalytics();
        rt.runFor(0.5);
        closeAds();
    }
    engine::VehicleController& bus() {
        return engine::test::found(GameManager::instance->playerController->gameObject().getComponent<engine::VehicleController>(),
                                   "the bus's vehicle controller");
    }
};

TEST_F(PanelKeys, EnterPressesTheFocusedButtonOfTheResultPanels) {
    struct Case {
        const char* name;
        bool win;
        std::vector<std::string> keys;
        const char* opens;
    };
    const Case cases[] = {
        {"complete: Enter is next (after level 2, the offer of the next bus)", true, {"return"}, "Canvas/WatchadstoTryPanel"},
        {"complete: two steps left is home", true, {"left", "left", "left", "return"}, "Canvas/LoadingPanelMenu"},
        {"failed: Enter is restart", false, {"return"}, "Canvas/LoadingPanelGameplay"},
        {"failed: one step left is home", false, {"left", "left", "return"}, "Canvas/LoadingPanelMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshRun();
        open("1,2,1");
        waitForAnalytics();
        rt.runFor(0.5);
        press("Canvas/StartPanel/Ok");
        if (c.win) gameplay().winGame();
        else gameplay().FailedGame();
        const char* panel = c.win ? "Canvas/LevelCompletePanel" : "Canvas/LevelFailedPanel";
        for (int frame = 0; frame < 60 * 5 && !active(panel); ++frame) rt.step(1);
        ASSERT_TRUE(active(panel));
        rt.runFor(0.3);
        closeAds();
        for (const std::string& key : c.keys) tap(key);
        EXPECT_TRUE(active(c.opens));
    }
}

// A level from its objective to its outcome with no pointer at all: the objective's OK, START
// ENGINE, the message after the bus stop's cut scene (with the bus still driven by the keys under
// it) and the complete panel's NEXT, each by Enter or by the pad's A.
TEST_F(PanelKeys, AWholeLevelIsPlayedByKeysAlone) {
    for (const char* press : {"return", "pad a"}) {
        SCOPED_TRACE(press);
        openLevel("1,2,1");
        ASSERT_TRUE(active("Canvas/StartPanel"));
        tap(press);
        EXPECT_FALSE(active("Canvas/StartPanel"));
        ASSERT_TRUE(active("Canvas/StartEngine")) << "the same press does not also start the engine";
        EXPECT_FALSE(active("Canvas/ControlPanel"));
        tap(press);
        EXPECT_FALSE(active("Canvas/StartEngine"));
        ASSERT_TRUE(active("Canvas/ControlPanel"));

        object("DayLevels/Level2/StopCutScene").setActive(true);
        waitFor("Canvas/InGameMessagePanel", 20);
        ASSERT_TRUE(active("Canvas/ControlPanel")) << "the drive goes on under the message";
        engine::Input::of(rt).pressKey("up");
        rt.step(2);
        EXPECT_GT(bus().throttleInput(), 0.9f) << "the keys still drive";
        engine::Input::of(rt).releaseKey("up");
        tap(press);
        EXPECT_FALSE(active("Canvas/InGameMessagePanel"));

        gameplay().winGame();
        waitFor("Canvas/LevelCompletePanel");
        rt.runFor(0.3);
        closeAds();
        tap(press);
        EXPECT_TRUE(active("Canvas/WatchadstoTryPanel")) << "NEXT, and after level 2 the offer of the next bus";
    }
}

// The doubling offer comes with a focus frame of its own: the complete panel's frame under it
// goes while the offer takes the keys, and the offer's goes with the offer, so only one gold frame
// is on screen.
TEST_F(PanelKeys, APopUpWithItsOwnFrameHidesTheFrameOfThePanelUnderIt) {
    openLevel("1,2,1");
    press("Canvas/StartPanel/Ok");
    gameplay().winGame();
    waitFor("Canvas/LevelCompletePanel");
    rt.runFor(0.2);
    tap("left");
    EXPECT_TRUE(active("Canvas/FocusFrame")) << "the arrow shows the complete panel's frame";
    waitFor("AdsManager/AdsCanvas/RewardedInterPanel");
    rt.step(2);
    EXPECT_FALSE(active("Canvas/FocusFrame"));
    EXPECT_TRUE(active("AdsManager/AdsCanvas/FocusFrame")) << "the offer's own frame";
    tap("escape"); // no thanks
    EXPECT_FALSE(active("AdsManager/AdsCanvas/RewardedInterPanel"));
    EXPECT_FALSE(active("AdsManager/AdsCanvas/FocusFrame")) << "the offer's frame goes with it";
    closeAds();
    rt.step(2);
    EXPECT_TRUE(active("Canvas/FocusFrame")) << "the complete panel's is back";
}

// Space brakes and presses no panel button; the pad's A (the controller's brake too) presses only
// when it goes down after the panel opened. A driver holding either as a panel opens over the road
// presses nothing, however long it is held and when it is let go.
TEST_F(PanelKeys, ABrakeHeldAsAPanelOpensPressesNothing) {
    using Step = std::function<void()>;
    struct Case {
        const char* name;
        const char* held;
        Step open;
        const char* panel;
        // What the press of its focused button would show, or, empty, the panel gone.
        const char* pressed;
        bool aFreshTapPresses;
    };
    // The message as a cut scene's end shows it, with the drive handed back.
    const Step message = [] { GameManager::instance->autotyping->SetObjectiveText("Drive on.", 1); };
    const Step fail = [this] { gameplay().FailedGame(); };
    const Step win = [this] { gameplay().winGame(); };
    const Case cases[] = {
        {"the message after a cut scene, Space held", "space", message, "Canvas/InGameMessagePanel", "", false},
        {"the message after a cut scene, the pad's A held", "pad a", message, "Canvas/InGameMessagePanel", "", true},
        {"level failed, Space held", "space", fail, "Canvas/LevelFailedPanel", "Canvas/LoadingPanelGameplay", false},
        {"level failed, the pad's A held", "pad a", fail, "Canvas/LevelFailedPanel", "Canvas/LoadingPanelGameplay", true},
        {"level complete, its doubling offer over it, the pad's A held", "pad a", win,
         "AdsManager/AdsCanvas/RewardedInterPanel", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openLevel("1,2,1");
        press("Canvas/StartPanel/Ok");
        rt.step(2);
        press("Canvas/StartEngine");
        rt.step(2);
        auto& input = engine::Input::of(rt);
        input.pressKey(c.held);
        rt.step(1);
        EXPECT_GT(bus().brakeInput(), 0.9f) << "braking";
        c.open();
        waitFor(c.panel);
        rt.runFor(0.3);
        closeAds();
        rt.runFor(1);
        auto pressed = [&] { return *c.pressed ? active(c.pressed) : !active(c.panel); };
        EXPECT_FALSE(pressed()) << "held through the panel's opening";
        input.releaseKey(c.held);
        rt.step(2);
        EXPECT_FALSE(pressed()) << "let go";
        tap(c.held);
        EXPECT_EQ(pressed(), c.aFreshTapPresses) << "a fresh tap";
        if (!c.aFreshTapPresses) {
            tap("return");
            EXPECT_TRUE(pressed()) << "Enter presses";
        }
    }
}

// The press that opens a panel is not the panel's: the key was down before it opened, even when
// the panel opens between the press being reported and the frame that shows it.
TEST_F(PanelKeys, APressReportedBeforeThePanelOpenedIsNotItsPress) {
    openLevel("1,2,1");
    press("Canvas/StartPanel/Ok");
    rt.step(2);
    press("Canvas/StartEngine");
    rt.step(2);
    engine::Input::of(rt).pressKey("return");
    gameplay().FailedGame();
    rt.step(1);
    engine::Input::of(rt).releaseKey("return");
    waitFor("Canvas/LevelFailedPanel");
    rt.runFor(0.3);
    closeAds();
    rt.step(2);
    EXPECT_FALSE(active("Canvas/LoadingPanelGameplay"));
    tap("return");
    EXPECT_TRUE(active("Canvas/LoadingPanelGameplay"));
}

// The seat-belt check's result has nothing to press: it takes no keys, and the drive goes on
// under it by the same keys.
TEST_F(PanelKeys, TheSeatBeltResultLeavesTheKeysToTheDrive) {
    openLevel("1,2,1");
    press("Canvas/StartPanel/Ok");
    rt.step(2);
    press("Canvas/StartEngine");
    rt.step(2);
    gameplay().SetSeatBeltDetails();
    rt.step(1);
    ASSERT_TRUE(active("Canvas/SeatBeltPanel"));
    EXPECT_EQ(engine::KeyNavigation::current(rt), nullptr);
    auto& input = engine::Input::of(rt);
    for (const char* key : {"space", "pad a", "down"}) {
        SCOPED_TRACE(key);
        input.pressKey(key);
        rt.step(2);
        EXPECT_GT(bus().brakeInput(), 0.9f);
        input.releaseKey(key);
        rt.step(2);
        EXPECT_LT(bus().brakeInput(), 0.1f);
    }
    tap("return");
    EXPECT_TRUE(active("Canvas/ControlPanel"));
    EXPECT_TRUE(active("Canvas/SeatBeltPanel")) << "it hides by itself, 3 s after the check";
}

} // namespace
} // namespace game::testing
