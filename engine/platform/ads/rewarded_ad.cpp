/*
 * Creates rewarded ads and turns load answers into events.
 */
#include "engine/platform/ads/rewarded_ad.h"

namespace engine::ads {

std::shared_ptr<RewardedAd> RewardedAd::create(AdsSdk& sdk, std::string unitId) {
    return std::shared_ptr<RewardedAd>(new RewardedAd(sdk, std::move(unitId)));
}

void RewardedAd::loadAd(const AdRequest&) {
    // The base class locks the ad before calling this, so `this` is alive.
    requestFill([this](const AdError* error) {
        if (error) onAdFailedToLoad.raise(*error);
        else onAdLoaded.raise();
    });
}

} // namespace engine::ads
