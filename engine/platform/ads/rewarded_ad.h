/*
 * Defines the rewarded ad, which follows the steps of create, load and show, and adds an event for
 * the earned reward.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/platform/ads/ad_event.h"
#include "engine/platform/ads/full_screen_ad.h"

namespace engine::ads {

class RewardedAd : public FullScreenAd {
public:
    static std::shared_ptr<RewardedAd> create(AdsSdk& sdk, std::string unitId);

    void loadAd(const AdRequest& request);
    void show() { present(); }

    AdEvent<> onAdLoaded;
    AdEvent<AdError> onAdFailedToLoad;
    AdEvent<> onAdClosed;
    // Comes before onAdClosed by default, after it when the network is set to pay after the close.
    AdEvent<Reward> onUserEarnedReward;

private:
    RewardedAd(AdsSdk& sdk, std::string unitId) : FullScreenAd(sdk, AdFormat::Rewarded, std::move(unitId)) {}
    void dismissed() override { onAdClosed.raise(); }
    void rewardEarned(const Reward& reward) override { onUserEarnedReward.raise(reward); }
};

} // namespace engine::ads
