#pragma once

#include <limits>

namespace game {

// The coin balance "Coins" has no bound of its own, but the store keeps a 32-bit value: a change
// that would pass either limit stops at it instead of wrapping round to the other sign.
inline constexpr int kMaxCoins = std::numeric_limits<int>::max();
inline constexpr int kMinCoins = std::numeric_limits<int>::min();

// `balance` + `amount`, held within kMinCoins..kMaxCoins.
int addCoins(int balance, int amount);

// Adds `amount` (negative for a fine or a purchase) to the stored balance at once.
void changeStoredCoins(int amount);

// Counts the changes made through changeStoredCoins, so that a label can tell it is out of date
// without reading the store every frame.
unsigned storedCoinsChanges();

} // namespace game
