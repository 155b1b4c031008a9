/*
 * Computes level-end decisions from plain numbers; apart from the latch passed to takeOutcome,
 * nothing is modified, so callers must apply the results themselves.
 */
#include "game/level/level_rules.h"

#include "game/state/coins.h"
#include "game/state/constant.h"
#include "game/state/numbering.h"

namespace game {

NextLevel nextLevelAfterWin(int level, int mode, int progress) {
    constexpr int last = constant::totallevel;
    const NextLevel drawn{.drawn = true};
    if (level > last) return drawn;
    // A replay below the progress already reached moves on and writes nothing.
    if (level < progress) return {.level = level + 1};
    if (level == last) return drawn;
    // Winning career-day level 5 at progress 5 gives level 6 with both unlock flags set; winning
    // level 4 at progress 4 sets only unlock.
    return {.level = level + 1, .unlock = true, .unlocksMode = level + 1 >= kModeUnlockLevel && mode == kCareerDay};
}

bool takeOutcome(bool& latch) {
    if (latch) return false;
    latch = true;
    return true;
}

int doubledReward(int reward) { return addCoins(reward, reward); }

bool offersNextBus(int mode, int level) { return mode == kCareerDay && level % 2 == 0; }

int nextBus(int bus) { return bus < constant::totalcharcter ? bus + 1 : constant::totalcharcter; }

} // namespace game
