/*
 * Moves the reward callback into exactly one of the ad facade's two show calls, or drops it when
 * there is no facade.
 */
#include "game/menus/rewarded_pattern.h"

#include "game/ads/adsManager.h"

namespace game {

void showRewardedPattern(std::function<void()> reward) {
    auto* ads = adsManager::instance.get();
    if (!ads) return;
    if (ads->isRewardedIntersitialLoaded()) ads->ShowRewardedIntersitital(std::move(reward));
    else ads->ShowRewarded(std::move(reward));
}

} // namespace game
