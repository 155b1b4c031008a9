#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/platform/ads/ad_types.h"
#include "engine/platform/ads/rewarded_interstitial_ad.h"
#include "engine/routine/routine.h"

namespace game {

// Rewarded interstitials: loaded through a completion callback, shown with the reward action.
class RewardedIntersitial : public engine::Component {
public:
    static constexpr const char* kTestUnit = "ca-app-pub-3940256099942544/5354046379";

    std::vector<std::string> RewardedIntersitialID = std::vector<std::string>(3);
    std::shared_ptr<engine::ads::RewardedInterstitialAd> rewardedAdIntersititial;
    int nextrewardedID = 0;
    float nextRewardedRequestTime = 10;
    std::function<void()> callbackaction;
    bool isInilized = false;
    bool isTestMode = false;
    bool RewardedIntersitialLoaded = false;

    void Inilization(bool isInilization, bool istestMode);
    bool isRewardedintersitialLoaded();
    void ShowRewardedIntersitialAd(std::function<void()> callback);

    void onDestroy() override;
    static void reflect(engine::Reflector<RewardedIntersitial>& r);

private:
    void loadRewarded(const std::string& id);
    engine::ads::AdRequest getRequest() const;
    bool isInternetIsAvailable();
    engine::Routine RequestLoading();
    void adLoadCallback(std::shared_ptr<engine::ads::RewardedInterstitialAd> ad, const engine::ads::AdError* error);
    void EarndReward();
    void RewardedCloseEvent();
};

} // namespace game
