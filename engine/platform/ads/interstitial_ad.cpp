/*
 * Creates interstitials and turns load answers into events.
 */
#include "engine/platform/ads/interstitial_ad.h"

namespace engine::ads {

std::shared_ptr<InterstitialAd> InterstitialAd::create(AdsSdk& sdk, std::string unitId) {
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(sdk, std::move(unitId)));
}

void InterstitialAd::loadAd(const AdRequest&) {
    // Capturing `this` works because the base class holds a strong reference while this runs.
    requestFill([this](const AdError* error) {
        if (error) onAdFailedToLoad.raise(*error);
        else onAdLoaded.raise();
    });
}

} // namespace engine::ads
