/*
 * Binds rewarded ads to FullScreenUnit: the base reads and writes the index and loaded flag
 * declared here through the overrides, and calls back into loadRewarded for each id it tries.
 * ShowRewardedAd stores the caller's action, which the earned-reward event runs, not the close.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/platform/ads/rewarded_ad.h"
#include "game/ads/FullScreenUnit.h"

namespace game {

// Rewarded ads: loads ahead through its unit ids and pays the caller's reward when it is earned.
class Rewardedads : public FullScreenUnit {
public:
    static constexpr const char* kTestUnit = "ca-app-pub-3940256099942544/5224354917";
    static constexpr FullScreenTexts kTexts{"Rewardedads", kTestUnit, "Admob Rewarded Failed ",
                                            "Admob waitingRewarded..........", "Admob Rewarded Given Reward "};

    // Tried in order; the length sets the limit, so three entries give attempts at indexes 0, 1
    // and 2.
    std::vector<std::string> RewardedID = std::vector<std::string>(3);
    std::shared_ptr<engine::ads::RewardedAd> rewardedAd;
    int nextrewardedID = 0;
    float nextRewardedRequestTime = 10;
    bool RewardedLoaded = false;

    Rewardedads() : FullScreenUnit(kTexts) {}

    bool isRewardedLoaded() { return isLoaded(); }
    void ShowRewardedAd(std::function<void()> callback);

    static void reflect(engine::Reflector<Rewardedads>& r);

protected:
    std::vector<std::string>& unitIds() override { return RewardedID; }
    int& unitIndex() override { return nextrewardedID; }
    float retryWait() const override { return nextRewardedRequestTime; }
    bool& loadedFlag() override { return RewardedLoaded; }
    void load(const std::string& id) override { loadRewarded(id); }
    void destroyAd() override;
    // False while no ad object exists or one is already loaded, so a late retry leaves a ready ad
    // alone.
    bool retryLoads() override { return rewardedAd && !RewardedLoaded; }

private:
    void loadRewarded(const std::string& id);
    void RewardedLoadedEvent();
    void RewardedFailedEvent(const engine::ads::AdError& error);
    void RewardedEarnedReward();
    void RewardedCloseEvent();
};

} // namespace game
