/*
 * Defines the interstitial ad, which is created empty, then loaded, then shown, with events
 * reporting the load result and the close.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/platform/ads/ad_event.h"
#include "engine/platform/ads/full_screen_ad.h"

namespace engine::ads {

class InterstitialAd : public FullScreenAd {
public:
    // The caller must keep the pointer: once it is gone, a pending load reports nothing.
    static std::shared_ptr<InterstitialAd> create(AdsSdk& sdk, std::string unitId);

    void loadAd(const AdRequest& request);
    void show() { present(); }

    AdEvent<> onAdLoaded;
    AdEvent<AdError> onAdFailedToLoad;
    AdEvent<> onAdClosed;

private:
    InterstitialAd(AdsSdk& sdk, std::string unitId) : FullScreenAd(sdk, AdFormat::Interstitial, std::move(unitId)) {}
    void dismissed() override { onAdClosed.raise(); }
};

} // namespace engine::ads
