/*
 * Plugs the rewarded interstitial format into FullScreenUnit, which drives the loads through the
 * overrides. Unlike the other two full-screen formats, it receives a finished ad object from the
 * SDK instead of creating one and waiting for its load events, so rewardedAdIntersititial is null
 * during a load and after a failure.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/platform/ads/rewarded_interstitial_ad.h"
#include "game/ads/FullScreenUnit.h"

namespace game {

// Rewarded interstitials: loaded through a completion callback, shown with the reward action.
class RewardedIntersitial : public FullScreenUnit {
public:
    static constexpr const char* kTestUnit = "ca-app-pub-3940256099942544/5354046379";
    static constexpr FullScreenTexts kTexts{"RewardedIntersitial", kTestUnit, "Admob RewardedIntersitial Failed.... ",
                                            "Admob waiting RewardedIntersitial..........",
                                            "Admob RewardedIntersitial Given Reward  "};

    std::vector<std::string> RewardedIntersitialID = std::vector<std::string>(3);
    std::shared_ptr<engine::ads::RewardedInterstitialAd> rewardedAdIntersititial;
    // Still holds the index of the id that loaded while an ad is ready; loadFirst puts it back to
    // 0.
    int nextrewardedID = 0;
    float nextRewardedRequestTime = 10;
    // Set by a successful load; cleared when the next load begins and when a failure is reported.
    bool RewardedIntersitialLoaded = false;

    RewardedIntersitial() : FullScreenUnit(kTexts) {}

    // Can itself start a load: with every id failed it returns false and begins again at the
    // first.
    bool isRewardedintersitialLoaded() { return isLoaded(); }
    void ShowRewardedIntersitialAd(std::function<void()> callback);

    static void reflect(engine::Reflector<RewardedIntersitial>& r);

protected:
    std::vector<std::string>& unitIds() override { return RewardedIntersitialID; }
    int& unitIndex() override { return nextrewardedID; }
    float retryWait() const override { return nextRewardedRequestTime; }
    bool& loadedFlag() override { return RewardedIntersitialLoaded; }
    void load(const std::string& id) override { loadRewarded(id); }
    void destroyAd() override;
    // Its retries look at neither the loaded flag nor the ad object.
    bool retryLoads() override { return true; }

private:
    void loadRewarded(const std::string& id);
    void adLoadCallback(std::shared_ptr<engine::ads::RewardedInterstitialAd> ad, const engine::ads::AdError* error);
    void EarndReward();
    void RewardedCloseEvent();
};

} // namespace game
