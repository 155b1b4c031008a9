#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/platform/ads/ad_types.h"
#include "engine/platform/ads/rewarded_ad.h"
#include "engine/routine/routine.h"

namespace game {

// Rewarded ads: loads ahead through its unit ids and pays the caller's reward when it is earned.
class Rewardedads : public engine::Component {
public:
    static constexpr const char* kTestUnit = "ca-app-pub-3940256099942544/5224354917";

    std::vector<std::string> RewardedID = std::vector<std::string>(3);
    std::shared_ptr<engine::ads::RewardedAd> rewardedAd;
    int nextrewardedID = 0;
    float nextRewardedRequestTime = 10;
    std::function<void()> callbackaction;
    bool isInilized = false;
    bool isTestMode = false;
    bool RewardedLoaded = false;

    void Inilization(bool isInilization, bool istestMode);
    bool isRewardedLoaded();
    void ShowRewardedAd(std::function<void()> callback);

    void onDestroy() override;
    static void reflect(engine::Reflector<Rewardedads>& r);

private:
    void loadRewarded(const std::string& id);
    engine::ads::AdRequest getRequest() const;
    bool isInternetIsAvailable();
    engine::Routine RequestLoading();
    void RewardedLoadedEvent();
    void RewardedFailedEvent(const engine::ads::AdError& error);
    void RewardedEarnedReward();
    void RewardedCloseEvent();
};

} // namespace game
