/*
 * Changes the stored balance with saturating arithmetic and counts the changes for readers that
 * poll.
 */
#include "game/state/coins.h"

#include "game/state/constant.h"

namespace game {

namespace {
unsigned changes = 0;
}

int addCoins(int balance, int amount) {
    int sum = 0;
    if (!__builtin_add_overflow(balance, amount, &sum)) return sum;
    // A sum overflows only when both operands share a sign, so the sign of `amount` tells which
    // limit was passed.
    return amount > 0 ? kMaxCoins : kMinCoins;
}

void changeStoredCoins(int amount) {
    constant::setPrefValue(constant::coins, addCoins(constant::getPrefValue(constant::coins), amount));
    ++changes;
}

unsigned storedCoinsChanges() { return changes; }

} // namespace game
