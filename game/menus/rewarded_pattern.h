#pragma once

#include <functional>

namespace game {

// The menus' way of offering a reward: a loaded rewarded interstitial first, else a rewarded ad.
// The ad facade runs `reward` only once the player has earned it; without the facade, or with
// neither ad to show, nothing happens.
void showRewardedPattern(std::function<void()> reward);

} // namespace game
