/*
 * Loads a rewarded interstitial through one completion callback that brings either the ad or an
 * error, so the ad pointer stays null until a load succeeds. Showing it passes a second callback
 * for the reward, which leads to payReward; dismissal is a separate event and starts the next load
 * from the first id.
 */
#include "game/ads/RewardedIntersitial.h"

#include "engine/core/console.h"

namespace game {

void RewardedIntersitial::loadRewarded(const std::string& id) {
    // Cleared before the old ad goes, so isLoaded cannot report an ad that is no longer there.
    RewardedIntersitialLoaded = false;
    destroyAd();
    rewardedAdIntersititial = nullptr;
    engine::Ref<RewardedIntersitial> self(this);
    engine::ads::RewardedInterstitialAd::load(
        sdk(), unitFor(id), getRequest(),
        [self](std::shared_ptr<engine::ads::RewardedInterstitialAd> ad, const engine::ads::AdError* error) {
            if (self) self->adLoadCallback(std::move(ad), error);
        });
}

void RewardedIntersitial::destroyAd() {
    if (rewardedAdIntersititial) rewardedAdIntersititial->destroy();
}

void RewardedIntersitial::adLoadCallback(std::shared_ptr<engine::ads::RewardedInterstitialAd> ad,
                                         const engine::ads::AdError* error) {
    // A null error means success. A failure also has the loaded flag cleared before the retry
    // wait.
    if (error) return retryAfterFailure(*error, true);
    engine::Console::log("Admob RewardedIntersitial Loaded ");
    rewardedAdIntersititial = std::move(ad);
    RewardedIntersitialLoaded = true;
    engine::Ref<RewardedIntersitial> self(this);
    rewardedAdIntersititial->onAdDidDismissFullScreenContent.subscribe([self] {
        if (self) self->RewardedCloseEvent();
    });
}

void RewardedIntersitial::ShowRewardedIntersitialAd(std::function<void()> callback) {
    // Without a ready ad the callback is neither stored nor run.
    if (!isInilized || !isRewardedintersitialLoaded()) return;
    callbackaction = std::move(callback);
    engine::Ref<RewardedIntersitial> self(this);
    rewardedAdIntersititial->show([self](const engine::ads::Reward&) {
        if (self) self->EarndReward();
    });
}

void RewardedIntersitial::EarndReward() { payReward(); }

void RewardedIntersitial::RewardedCloseEvent() {
    engine::Console::log("Admob RewardedIntersitial Closed ");
    loadFirst();
}

void RewardedIntersitial::reflect(engine::Reflector<RewardedIntersitial>& r) {
    r.field("RewardedIntersitialID", &RewardedIntersitial::RewardedIntersitialID)
        .field("nextRewardedRequestTime", &RewardedIntersitial::nextRewardedRequestTime);
}

} // namespace game
