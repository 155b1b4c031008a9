/*
 * Wins a level and checks what pressing Next then does: which level follows, what is stored, and
 * whether a bus is offered before loading. A start string holds mode, level and bus, so "1,4,2" is
 * mode 1, level 4, bus 2. The tests reach the complete panel through winLevel and press Next from
 * there. Each loop calls freshRun per case, and stored progress has to be set between that call
 * and winLevel.
 */
#include "gameplay_fixture.h"

#include <map>
#include <sstream>

#include "engine/prefs/data_folder.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

namespace game::testing {
namespace {

class NextLevelTest : public GameplayTest {
protected:
    // Calls the win straight on the gameplay object, so nothing has to be driven. The 2.1 s
    // outlast the 2 s for which racing holds its own result panel, so Next can be pressed on
    // return in each mode.
    void winLevel(const std::string& start) {
        open(start);
        rt.step(2);
        confirmStart();
        press("Canvas/StartEngine");
        gameplay().winGame();
        rt.runFor(2.1); // racing shows its result panel first
    }
    // Reads the preferences back from their text dump, one key to a line. Splitting at the first
    // '=' keeps a value that contains another one whole.
    std::map<std::string, std::string> stored() {
        std::ostringstream out;
        engine::dumpPrefs(engine::Prefs::current(), out);
        std::map<std::string, std::string> keys;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) {
            auto eq = line.find('=');
            keys[line.substr(0, eq)] = line.substr(eq + 1);
        }
        return keys;
    }
};

// Next writes when the level won is at or above the stored progress: with progress 4, level 4
// stores unlocklevel51 = 1 and unlocklevel1 = 5, while with progress 7, level 3 stores nothing. A
// lock key ends in the level and then the mode, so unlocklevel111 is level 11 of mode 1.
TEST_F(NextLevelTest, NextOpensTheFollowingLevelAndWritesItsLockAndTheModeProgress) {
    struct Case {
        const char* start;
        int progress;        // stored "unlocklevel" + mode before the win
        int nextLevel;       // 0: a random level from 1 to 10
        const char* lockKey; // nullptr: no lock written
        bool mode1;
    };
    const Case cases[] = {
        {"1,1,1", 0, 2, "unlocklevel21", false},
        {"1,5,1", 0, 6, "unlocklevel61", true},
        {"1,10,1", 0, 11, "unlocklevel111", true},
        {"1,11,1", 0, 0, nullptr, false},
        {"2,1,1", 0, 2, "unlocklevel22", false},
        {"2,5,1", 0, 6, "unlocklevel62", false},
        {"2,10,1", 0, 11, "unlocklevel112", false},
        {"2,11,1", 0, 0, nullptr, false},
        {"3,1,1", 0, 2, "unlocklevel23", false},
        {"3,5,1", 0, 6, "unlocklevel63", false},
        {"3,10,1", 0, 11, "unlocklevel113", false},
        {"3,11,1", 0, 0, nullptr, false},
        // A replay below the progress already reached moves on without writing anything.
        {"1,3,1", 7, 4, nullptr, false},
        {"3,5,1", 9, 6, nullptr, false},
        // Winning the level the progress has just reached opens the next one.
        {"1,4,1", 4, 5, "unlocklevel51", false},
        {"2,6,1", 6, 7, "unlocklevel72", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " progress " + std::to_string(c.progress));
        freshRun();
        const int mode = c.start[0] - '0';
        if (c.progress > 0) constant::setPrefValue(constant::unlockLevel, c.progress, mode);
        winLevel(c.start);
        // Taken after the win, so that whatever winning itself stores is in both maps and only the
        // writes of Next can differ.
        auto before = stored();
        press("Canvas/LevelCompletePanel/Next");
        auto after = stored();
        if (c.nextLevel == 0) {
            EXPECT_GE(constant::currentLevel, 1);
            EXPECT_LE(constant::currentLevel, 10);
        } else {
            EXPECT_EQ(constant::currentLevel, c.nextLevel);
        }
        if (c.lockKey) {
            // Turns the first snapshot into the expected one; comparing whole maps also catches a
            // write to a key that no row names.
            before[c.lockKey] = "1";
            before["unlocklevel" + std::to_string(mode)] = std::to_string(c.nextLevel);
            if (c.mode1) before["Mode1"] = "1";
        }
        EXPECT_EQ(after, before) << "exactly the lock, the progress and Mode1 may change";
        EXPECT_EQ(rt.time().timeScale(), 1);
    }
}

// The second call goes straight to the handler, as the first press has already put up the loading
// panel. A second step would give level 7 and store unlocklevel72.
TEST_F(NextLevelTest, PressingNextTwiceStepsOnce) {
    winLevel("2,5,3");
    press("Canvas/LevelCompletePanel/Next");
    gameplay().nextbtnpressed();
    EXPECT_EQ(constant::currentLevel, 6);
    EXPECT_EQ(engine::Prefs::getInt("unlocklevel72"), 0);
    EXPECT_TRUE(active("Canvas/LoadingPanelGameplay"));
}

TEST_F(NextLevelTest, TheNextBusIsOfferedAfterEvenCareerDayLevelsOnly) {
    struct Case {
        const char* start;
        bool offer;
    };
    for (const Case& c : {Case{"1,2,1", true}, Case{"1,4,1", true}, Case{"1,10,1", true}, Case{"1,3,1", false},
                          Case{"1,11,1", false}, Case{"2,4,1", false}, Case{"3,4,1", false}}) {
        SCOPED_TRACE(c.start);
        freshRun();
        winLevel(c.start);
        press("Canvas/LevelCompletePanel/Next");
        EXPECT_EQ(active("Canvas/WatchadstoTryPanel"), c.offer);
        EXPECT_EQ(active("Canvas/LevelCompletePanel"), !c.offer);
        EXPECT_EQ(active("Canvas/LoadingPanelGameplay"), !c.offer);
    }
}

// The bus offered is the one after the bus played, 2 giving 3, but bus 6 is offered bus 6 again.
TEST_F(NextLevelTest, TheOfferShowsTheNextBusAndItsRewardLendsIt) {
    struct Case {
        const char* start;
        const char* icon;
        int lent;
    };
    for (const Case& c : {Case{"1,4,2", "bus_3.png", 3}, Case{"1,6,6", "bus_6.png", 6}}) {
        SCOPED_TRACE(c.start);
        freshRun();
        winLevel(c.start);
        press("Canvas/LevelCompletePanel/Next");
        for (const char* path : {"Canvas/WatchadstoTryPanel/BusIcon", "Canvas/CongratulationPanel/BusIcon"}) {
            auto& sprite = object(path).getComponent<engine::Image>()->sprite();
            ASSERT_TRUE(sprite) << path;
            EXPECT_TRUE(sprite->path().ends_with(c.icon)) << sprite->path();
        }
        // Stands for a watched ad by calling the reward's handler directly.
        gameplay().onRewardedCompleteTounlockTruck();
        EXPECT_EQ(constant::currentPlayer, c.lent);
        EXPECT_TRUE(active("Canvas/CongratulationPanel"));
        EXPECT_FALSE(active("Canvas/WatchadstoTryPanel"));
        EXPECT_EQ(engine::Prefs::getInt("unlockCharcter" + std::to_string(c.lent)), 0) << "lent, not bought";
        press("Canvas/CongratulationPanel/Next");
        rt.runFor(1.5);
        EXPECT_TRUE(active("Buses/Bus" + std::to_string(c.lent))) << "the next level opens with the lent bus";
    }
}

TEST_F(NextLevelTest, DecliningTheOfferLoadsTheNextLevelWithTheSameBus) {
    winLevel("1,2,1");
    press("Canvas/LevelCompletePanel/Next");
    press("Canvas/WatchadstoTryPanel/Close");
    EXPECT_FALSE(active("Canvas/WatchadstoTryPanel"));
    rt.runFor(1.5);
    EXPECT_TRUE(active("DayLevels/Level3"));
    EXPECT_TRUE(active("Buses/Bus1"));
}

} // namespace
} // namespace game::testing
