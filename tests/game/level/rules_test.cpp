/*
 * Checks the rules for winning a level, coin sums and the next bus as plain function calls, with
 * no runtime or scene behind them. Each test walks a small table of inputs and expected results,
 * and then, for coins and buses, adds a few direct checks. The trace set for a row puts its
 * numbers into the failure message, since the same expectation runs for every row.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/level/level_rules.h"
#include "game/state/coins.h"
#include "game/state/numbering.h"

namespace game {
namespace {

TEST(LevelRules, TheNextLevelStepOpensTheFollowingLevelUnlessItIsAReplayOrTheLast) {
    // Fields a row leaves out of `next` keep NextLevel's defaults and are still compared, so a
    // replay row that names only a level also expects that nothing is unlocked.
    struct Case {
        int level, mode, progress;
        NextLevel next;
    };
    const Case cases[] = {
        {1, kCareerDay, 0, {.level = 2, .unlock = true}},
        {5, kCareerDay, 0, {.level = 6, .unlock = true, .unlocksMode = true}},
        {10, kCareerDay, 0, {.level = 11, .unlock = true, .unlocksMode = true}},
        {5, kCareerNight, 0, {.level = 6, .unlock = true}},
        {5, kRacing, 0, {.level = 6, .unlock = true}},
        // The level the mode's progress has just reached is a first win, not a replay.
        {4, kCareerDay, 4, {.level = 5, .unlock = true}},
        {5, kCareerDay, 5, {.level = 6, .unlock = true, .unlocksMode = true}},
        {7, kCareerNight, 7, {.level = 8, .unlock = true}},
        // Below the progress: a replay moves on and opens nothing.
        {4, kCareerDay, 5, {.level = 5}},
        {3, kRacing, 9, {.level = 4}},
        // The last level, or past it, draws a level to play instead.
        {11, kCareerDay, 0, {.drawn = true}},
        {11, kCareerDay, 11, {.drawn = true}},
        {12, kCareerNight, 0, {.drawn = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " mode " + std::to_string(c.mode) + " progress " +
                     std::to_string(c.progress));
        NextLevel next = nextLevelAfterWin(c.level, c.mode, c.progress);
        EXPECT_EQ(next.drawn, c.next.drawn);
        // A drawn level has no fixed number, so the level is compared only for rows that expect a
        // definite next one.
        if (!c.next.drawn) {
            EXPECT_EQ(next.level, c.next.level);
        }
        EXPECT_EQ(next.unlock, c.next.unlock);
        EXPECT_EQ(next.unlocksMode, c.next.unlocksMode);
    }
}

TEST(LevelRules, CoinsStopAtTheLimitsOfTheStoredValueInsteadOfWrappingRound) {
    struct Case {
        int balance, amount, expected;
    };
    // Near the limits the plain sum would pass them: kMaxCoins - 100 + 367 is 267 too many and
    // must give kMaxCoins. A balance may be negative, as 20 - 50 = -30 shows.
    const Case cases[] = {
        {0, 367, 367},
        {20, -50, -30},
        {kMaxCoins - 100, 100, kMaxCoins},
        {kMaxCoins - 100, 367, kMaxCoins},
        {kMaxCoins, 1, kMaxCoins},
        {kMaxCoins, -50, kMaxCoins - 50},
        {kMinCoins + 20, -50, kMinCoins},
        {kMinCoins, 100, kMinCoins + 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.amount));
        EXPECT_EQ(addCoins(c.balance, c.amount), c.expected);
    }
    EXPECT_EQ(doubledReward(140), 280);
    // Half the limit plus one is the smallest reward whose double exceeds kMaxCoins.
    EXPECT_EQ(doubledReward(kMaxCoins / 2 + 1), kMaxCoins);
}

TEST(LevelRules, TheNextBusIsOfferedAfterEvenCareerDayLevelsAndIsTheNextOneUpToTheLast) {
    struct Case {
        int mode, level;
        bool offered;
    };
    // Level 4 is even yet offers nothing in the other two modes, so both the mode and the level
    // decide.
    for (const Case& c : {Case{kCareerDay, 2, true}, Case{kCareerDay, 10, true}, Case{kCareerDay, 3, false},
                          Case{kCareerDay, 11, false}, Case{kCareerNight, 4, false}, Case{kRacing, 4, false}}) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
        EXPECT_EQ(offersNextBus(c.mode, c.level), c.offered);
    }
    EXPECT_EQ(nextBus(1), 2);
    EXPECT_EQ(nextBus(5), 6);
    // Bus 6 is the last, so it is its own successor and the result never asks for a bus 7.
    EXPECT_EQ(nextBus(6), 6);
}

} // namespace
} // namespace game
