#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/ads/ad_event.h"
#include "engine/platform/ads/full_screen_ad.h"

namespace engine::ads {

// Loaded through a call that reports by a completion callback: the ad on a fill, or the error.
class RewardedInterstitialAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, const AdError* error)>;

    static void load(AdsSdk& sdk, std::string unitId, const AdRequest& request, LoadCallback callback);

    // `earned` runs when the player has watched the ad to its end.
    void show(std::function<void(const Reward&)> earned);

    AdEvent<> onAdDidDismissFullScreenContent;
    AdEvent<AdError> onAdFailedToPresentFullScreenContent;

private:
    RewardedInterstitialAd(AdsSdk& sdk, std::string unitId)
        : FullScreenAd(sdk, AdFormat::RewardedInterstitial, std::move(unitId)) {}
    void dismissed() override { onAdDidDismissFullScreenContent.raise(); }
    void rewardEarned(const Reward& reward) override {
        if (earned_) earned_(reward);
    }
    void presentFailed(const AdError& error) override { onAdFailedToPresentFullScreenContent.raise(error); }

    std::function<void(const Reward&)> earned_;
};

} // namespace engine::ads
