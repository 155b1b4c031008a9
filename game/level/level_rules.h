#pragma once

namespace game {

// The rules of a level's end, apart from the scene: GamePlay applies them to the play state and
// the store, and tests call them directly.

// The three parts of the level reward, each drawn from a half-open range (140 to 367 in all).
struct RewardPart {
    int low;
    int high; // never drawn
};
inline constexpr RewardPart kRewardParts[3] = {{10, 20}, {100, 300}, {30, 50}};

// Career-day levels from this one on open the locked entry of the mode selection ("Mode1").
inline constexpr int kModeUnlockLevel = 6;

// The next-level step after winning `level` of `mode`, whose stored progress is `progress`.
struct NextLevel {
    int level = 0;            // the level to open, unless drawn
    bool drawn = false;       // draw the level to open from 1 to totallevel - 1 instead
    bool unlock = false;      // open `level` in the mode and record it as the mode's progress
    bool unlocksMode = false; // open the locked mode ("Mode1")
};
NextLevel nextLevelAfterWin(int level, int mode, int progress);

// Only the first outcome of a level counts: true for the first call on a cleared latch.
bool takeOutcome(bool& latch);

// The level reward once the doubling offer has paid it a second time.
int doubledReward(int reward);

// Winning an even career-day level first offers to lend the next bus for a rewarded ad.
bool offersNextBus(int mode, int level);
// The bus that offer lends: the next one, or the last when `bus` is already the last.
int nextBus(int bus);

} // namespace game
