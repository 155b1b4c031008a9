/*
 * Walks one career level from the start panel through a win to the next level, and checks the
 * screens, console lines and stored keys on the way.
 */
#include "gameplay_fixture.h"

#include "game/level/LevelController.h"

namespace game::testing {
namespace {

using FlowTest = GameplayTest;

TEST_F(FlowTest, WinningCareerDayLevelFiveOpensLevelSixAndStoresProgress) {
    open("1,5,1");
    waitForAnalytics();
    EXPECT_TRUE(console.contains("playernumber selected...1"));
    EXPECT_TRUE(active("Canvas/StartPanel"));
    EXPECT_TRUE(active("DayLevels/Level5"));
    EXPECT_TRUE(active("Buses/Bus1"));
    EXPECT_TRUE(sceneLoaded("day"));
    EXPECT_EQ(text("Canvas/Level"), "LEVEL 5");

    press("Canvas/StartPanel/Ok");
    EXPECT_FALSE(active("Canvas/StartPanel"));
    press("Canvas/StartEngine");
    EXPECT_TRUE(active("Canvas/ControlPanel"));
    rt.step(30);

    gameplay().winGame();
    EXPECT_TRUE(console.contains("Complete_CareerMode_Day_LevelNo_5"));
    EXPECT_TRUE(active("Canvas/LevelCompletePanel"));
    int coins = engine::Prefs::getInt("Coins");
    // The reward varies, so it is held to a range. The store starts empty, which makes this the
    // whole of what the run has earned.
    EXPECT_GE(coins, 140);
    EXPECT_LE(coins, 367);

    press("Canvas/LevelCompletePanel/Next");
    rt.runFor(2);
    EXPECT_TRUE(console.contains("Start_CareerMode_Day_LevelNo_6"));
    EXPECT_EQ(constant::currentLevel, 6);
    EXPECT_EQ(engine::Prefs::getInt("unlocklevel61"), 1);
    EXPECT_EQ(engine::Prefs::getInt("Mode1"), 1);
    // Moving on to the next level must not pay the reward again or take anything from it.
    EXPECT_EQ(engine::Prefs::getInt("Coins"), coins);
    EXPECT_TRUE(active("DayLevels/Level6"));
}

} // namespace
} // namespace game::testing
