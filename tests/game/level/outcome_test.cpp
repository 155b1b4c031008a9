/*
 * Ends a level by a win or a failure and checks what follows: the panels, the analytics events,
 * the coins and the way home. The tests open a level through openAndDrive and call the outcome on
 * the gameplay object, so no driving decides it. The coin balance lives in the "Coins" preference,
 * which the tests set and read directly, while totalcoins and the panel's texts show what this one
 * win has paid. Ads are not played either: the doubling is paid by calling its completion handler.
 */
#include "gameplay_fixture.h"

#include "engine/core/game_object.h"
#include "game/state/coins.h"
#include "game/world/PlayerController.h"
#include "game/environment/EnvirnmentController.h"

namespace game::testing {
namespace {

using OutcomeTest = GameplayTest;

// Opens a level and lets it settle: analytics ready, bus placed, environment registered.
class OutcomeFlow : public GameplayTest {
protected:
    // The half second covers the placing of the bus, which comes 0.1 s after the level starts. Ok
    // closes the objective, but the engine is not started; the outcomes here do not need it.
    void openAndDrive(const std::string& start) {
        open(start);
        waitForAnalytics();
        rt.runFor(0.5);
        press("Canvas/StartPanel/Ok");
    }
};

// Both outcomes are called with no frame between them, so the first has to shut out the second
// within its own call, not on a later update. The second must then change neither the panel, the
// events nor the coins.
TEST_F(OutcomeFlow, TheFirstOutcomeOfALevelIsTheOnlyOne) {
    struct Case {
        const char* name;
        const char* start;
        bool winFirst;
        const char* completeEvent;
        const char* failedEvent;
        double panelDelay; // racing shows a 2 s result panel first
    };
    const Case cases[] = {
        {"career day, win then fail", "1,3,1", true, "Complete_CareerMode_Day_LevelNo_3", "Failed_CareerMode_Day_LevelNo_3", 0},
        {"career night, fail then win", "2,8,2", false, "Complete_CareerMode_Night_LevelNo_8", "Failed_CareerMode_Night_LevelNo_8", 0},
        {"racing, win then fail", "3,4,3", true, "Complete_RaceMode_LevelNo_4", "Failed_RaceMode_LevelNo_4", 2},
        {"racing, fail then win", "3,9,1", false, "Complete_RaceMode_LevelNo_9", "Failed_RaceMode_LevelNo_9", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshRun();
        // The events are counted in the console, so lines left from an earlier case would spoil
        // the counts.
        console.clear();
        openAndDrive(c.start);
        GamePlay& g = gameplay();
        if (c.winFirst) {
            g.winGame();
            g.FailedGame();
        } else {
            g.FailedGame();
            g.winGame();
        }
        EXPECT_EQ(rt.time().timeScale(), 0);
        if (c.panelDelay > 0) {
            const char* before = c.winFirst ? "Canvas/BeforeLevelComplete" : "Canvas/BeforeLevelFailed";
            EXPECT_TRUE(active(before));
            EXPECT_FALSE(active("Canvas/LevelCompletePanel"));
            EXPECT_FALSE(active("Canvas/LevelFailedPanel"));
            // The time scale is already 0 here, yet the 2 s panel still has to give way to the
            // final one. The extra 0.05 s is a margin of a few frames.
            rt.runFor(c.panelDelay + 0.05);
            EXPECT_FALSE(active(before));
        }
        EXPECT_EQ(active("Canvas/LevelCompletePanel"), c.winFirst);
        EXPECT_EQ(active("Canvas/LevelFailedPanel"), !c.winFirst);
        if (!c.winFirst) {
            // the failed panel says why, for the mode: a career level fails only by a wrong way
            const std::string reason = text("Canvas/LevelFailedPanel/Reason");
            EXPECT_NE(reason.find("blue line"), std::string::npos) << reason;
            // A racing reason has to begin with "Beaten" (found at 0), and a career reason must
            // not contain it at all (npos).
            EXPECT_EQ(reason.find("Beaten"), c.panelDelay > 0 ? 0 : std::string::npos) << reason;
        }
        // Exactly one event is logged for the level: the count of 0 for the other outcome shows
        // that the second call reported nothing.
        EXPECT_EQ(console.count(c.completeEvent), c.winFirst ? 1 : 0);
        EXPECT_EQ(console.count(c.failedEvent), c.winFirst ? 0 : 1);
        EXPECT_EQ(engine::Prefs::getInt("Coins") > 0, c.winFirst) << "only a win pays";
        // The bus and the environment's world are hidden behind the outcome panel.
        EXPECT_FALSE(GameManager::instance->playerController->gameObject().activeSelf());
        // Stops the test here if no environment has registered, since the next line goes through
        // the pointer.
        ASSERT_TRUE(GameManager::instance->envirnmentconroller);
        EXPECT_FALSE(GameManager::instance->envirnmentconroller->Envirnment->activeSelf());
    }
}

// The limits are the sums of the parts' own limits: 10 + 100 + 30 = 140 and 19 + 299 + 49 = 367.
// Seeds 1000 to 1024 give 25 different draws that repeat on each run, so a failing round can be
// run again.
TEST_F(OutcomeFlow, AWinPaysFrom140To367InThreeShownPartsAndTheDoublingPaysItAgain) {
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        freshRun();
        engine::Random::seed(1000 + round);
        // A balance other than 0 shows that the reward is added to it and does not replace it.
        engine::Prefs::setInt("Coins", 50);
        openAndDrive("1,1,1");
        GamePlay& g = gameplay();
        g.winGame();
        int paid = engine::Prefs::getInt("Coins") - 50;
        EXPECT_GE(paid, 140);
        EXPECT_LE(paid, 367);
        EXPECT_EQ(g.totalcoins, paid);
        // The two adjacent literals join into one path, ending in CoinscollectedValue; the next
        // two lines do the same.
        int a = std::stoi(text("Canvas/LevelCompletePanel/Coinscollected" "Value"));
        int b = std::stoi(text("Canvas/LevelCompletePanel/Levelreward" "Value"));
        int c = std::stoi(text("Canvas/LevelCompletePanel/Timebonus" "Value"));
        EXPECT_TRUE(a >= 10 && a < 20) << a;
        EXPECT_TRUE(b >= 100 && b < 300) << b;
        EXPECT_TRUE(c >= 30 && c < 50) << c;
        EXPECT_EQ(a + b + c, paid);
        EXPECT_EQ(text("Canvas/LevelCompletePanel/TotalValue"), std::to_string(paid));

        // Pays the same sum once more without drawing new parts: a win of 200 leaves 50 + 400 =
        // 450 coins and a shown total of 400.
        g.rewardedintersitialComplete();
        EXPECT_EQ(engine::Prefs::getInt("Coins"), 50 + 2 * paid);
        EXPECT_EQ(g.totalcoins, 2 * paid);
        EXPECT_EQ(text("Canvas/LevelCompletePanel/TotalValue"), std::to_string(2 * paid));
    }
}

// The HUD's coin counter follows the balance within a frame of each change, not at the next level.
TEST_F(OutcomeFlow, TheHudCoinCounterFollowsEveryChangeOfTheBalance) {
    engine::Prefs::setInt("Coins", 50);
    openAndDrive("1,1,1");
    GamePlay& g = gameplay();
    EXPECT_FALSE(active("Canvas/Coins")) << "hidden under the objective, with the rest of the HUD";
    rt.step(); // back on the frame after the objective goes
    EXPECT_EQ(text("Canvas/Coins/Value"), "50");
    g.winGame();
    rt.step();
    EXPECT_TRUE(active("Canvas/Coins")) << "the reward's coins fly to it over the complete panel";
    EXPECT_EQ(text("Canvas/Coins/Value"), std::to_string(engine::Prefs::getInt("Coins")));
    // Without this the line above would also pass if the win had paid nothing and both still read
    // 50.
    EXPECT_NE(text("Canvas/Coins/Value"), "50");
    g.rewardedintersitialComplete();
    rt.step();
    EXPECT_EQ(text("Canvas/Coins/Value"), std::to_string(engine::Prefs::getInt("Coins")));
}

// Every change of the balance during a level stops at the limits of the stored value.
TEST_F(OutcomeFlow, ABalanceNearTheLimitStaysAtItThroughEveryPayAndFine) {
    struct Case {
        const char* change;
        int before;
        int after;
    };
    // Each start lies closer to the limit than the change is large: a win pays at least 140, so
    // from 10 below the maximum it would overshoot by 130 or more.
    const Case cases[] = {
        {"win", kMaxCoins - 10, kMaxCoins},
        {"doubling", kMaxCoins - 10, kMaxCoins},
        {"belt fastened", kMaxCoins - 50, kMaxCoins},
        {"belt open", kMinCoins + 20, kMinCoins},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        openAndDrive("1,1,1");
        GamePlay& g = gameplay();
        const std::string change = c.change;
        // These two lines only prepare the change. They come before the balance is set, so that
        // coins paid by the preparing win are overwritten and do not count.
        if (change == "doubling") g.winGame();
        if (change == "belt fastened") g.SeatBeltPressed();
        engine::Prefs::setInt("Coins", c.before);
        if (change == "win") g.winGame();
        if (change == "doubling") g.rewardedintersitialComplete();
        // One check serves both belt cases: it pays if SeatBeltPressed was called before it and
        // fines if not.
        if (change.starts_with("belt")) g.SetSeatBeltDetails();
        EXPECT_EQ(engine::Prefs::getInt("Coins"), c.after);
    }
}

// Home after a win opens the next level in the list as next would, so the win is kept; the level
// to play stays the player's choice there.
TEST_F(OutcomeFlow, HomeAfterAnOutcomeOpensTheMenuOnTheLevelListButHomeFromPauseDoesNot) {
    struct Case {
        const char* name;
        bool finish;
        const char* home;
    };
    for (const Case& c : {Case{"home from the pause panel", false, "Canvas/PausePanel/Home"},
                          Case{"home from the complete panel", true, "Canvas/LevelCompletePanel/Home"}}) {
        SCOPED_TRACE(c.name);
        freshRun();
        openAndDrive("1,4,1");
        // An outcome and a pause lead to different panels, each with a Home button of its own, and
        // the same checks then run on both.
        if (c.finish) gameplay().winGame();
        else press("Canvas/Pause");
        press(c.home);
        EXPECT_TRUE(active("Canvas/LoadingPanelMenu"));
        EXPECT_EQ(constant::isLevelSelectionFromGamePlay, c.finish);
        EXPECT_EQ(constant::currentLevel, 4) << "only next moves on to the next level";
        // The lock of level 5 in mode 1, the one after the level 4 played here; leaving from the
        // pause must not open it.
        EXPECT_EQ(engine::Prefs::getInt("unlocklevel51"), c.finish ? 1 : 0);
        EXPECT_EQ(rt.time().timeScale(), 1) << "the loading bar sets the time scale back";
    }
}

} // namespace
} // namespace game::testing
