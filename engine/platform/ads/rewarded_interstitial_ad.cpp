/*
 * Loads rewarded interstitials through a callback and shows them with a reward handler.
 */
#include "engine/platform/ads/rewarded_interstitial_ad.h"

namespace engine::ads {

void RewardedInterstitialAd::load(AdsSdk& sdk, std::string unitId, const AdRequest&, LoadCallback callback) {
    auto ad = std::shared_ptr<RewardedInterstitialAd>(new RewardedInterstitialAd(sdk, std::move(unitId)));
    ad->requestFill([ad, callback = std::move(callback)](const AdError* error) {
        if (callback) callback(error ? nullptr : ad, error);
    });
}

void RewardedInterstitialAd::show(std::function<void(const Reward&)> earned) {
    // Checked before the assignment, so a second show() cannot replace the handler of an ad
    // already on screen.
    if (!isLoaded()) return;
    earned_ = std::move(earned);
    present();
}

} // namespace engine::ads
