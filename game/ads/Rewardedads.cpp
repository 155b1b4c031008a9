/*
 * Creates a rewarded ad, wires its four events and lets FullScreenUnit handle retries. Reward and
 * close arrive as separate events: the reward runs the stored callback through payReward, while
 * the close lowers the manager's isRewardedShown flag and loads the first id again, so the two may
 * come in either order.
 */
#include "game/ads/Rewardedads.h"

#include "engine/core/console.h"
#include "game/ads/adsManager.h"

namespace game {

void Rewardedads::loadRewarded(const std::string& id) {
    // Destroys the previous ad, whose pointer stays set until the next line replaces it.
    destroyAd();
    rewardedAd = engine::ads::RewardedAd::create(sdk(), unitFor(id));
    engine::Ref<Rewardedads> self(this);
    rewardedAd->onAdLoaded.subscribe([self] {
        if (self) self->RewardedLoadedEvent();
    });
    rewardedAd->onAdFailedToLoad.subscribe([self](const engine::ads::AdError& error) {
        if (self) self->RewardedFailedEvent(error);
    });
    rewardedAd->onAdClosed.subscribe([self] {
        if (self) self->RewardedCloseEvent();
    });
    rewardedAd->onUserEarnedReward.subscribe([self](const engine::ads::Reward&) {
        if (self) self->RewardedEarnedReward();
    });
    rewardedAd->loadAd(getRequest());
}

void Rewardedads::destroyAd() {
    if (rewardedAd) rewardedAd->destroy();
}

void Rewardedads::RewardedLoadedEvent() {
    nextrewardedID = 0;
    RewardedLoaded = true;
    engine::Console::log("Admob Rewarded Loaded ");
}

void Rewardedads::RewardedFailedEvent(const engine::ads::AdError& error) { retryAfterFailure(error, false); }

void Rewardedads::ShowRewardedAd(std::function<void()> callback) {
    // With no ad ready the manager's flag is left as it was and the callback is dropped.
    if (!isInilized || !isRewardedLoaded()) return;
    if (adsManager::instance) adsManager::instance->isRewardedShown = true;
    // Replaces a callback left from an ad that closed without a reward.
    callbackaction = std::move(callback);
    rewardedAd->show();
}

void Rewardedads::RewardedEarnedReward() { payReward(); }

void Rewardedads::RewardedCloseEvent() {
    engine::Console::log("Admob Rewarded Closed ");
    if (adsManager::instance) adsManager::instance->isRewardedShown = false;
    // the callback stays: a reward reported after the close still pays it
    loadFirst();
}

void Rewardedads::reflect(engine::Reflector<Rewardedads>& r) {
    r.field("RewardedID", &Rewardedads::RewardedID).field("nextRewardedRequestTime", &Rewardedads::nextRewardedRequestTime);
}

} // namespace game
