#include "game/ads/Rewardedads.h"

#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/ads/ads_sdk.h"
#include "game/ads/ad_unit_list.h"
#include "game/ads/adsManager.h"

namespace game {

void Rewardedads::Inilization(bool isInilization, bool istestMode) {
    if (!hasUnitIds(RewardedID, "Rewardedads")) return;
    isInilized = isInilization;
    isTestMode = istestMode;
    nextrewardedID = 0;
    loadRewarded(RewardedID.front());
}

void Rewardedads::loadRewarded(const std::string& id) {
    if (rewardedAd) rewardedAd->destroy();
    auto& sdk = engine::ads::AdsSdk::of(gameObject().runtime());
    rewardedAd = engine::ads::RewardedAd::create(sdk, isTestMode ? kTestUnit : id);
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

engine::ads::AdRequest Rewardedads::getRequest() const { return engine::ads::AdRequestBuilder().build(); }

bool Rewardedads::isInternetIsAvailable() {
    return engine::ads::AdsSdk::of(gameObject().runtime()).internetReachable();
}

void Rewardedads::RewardedLoadedEvent() {
    nextrewardedID = 0;
    RewardedLoaded = true;
    engine::Console::log("Admob Rewarded Loaded ");
}

void Rewardedads::RewardedFailedEvent(const engine::ads::AdError& error) {
    engine::Ref<Rewardedads> self(this);
    engine::ads::AdsSdk::of(gameObject().runtime()).executeInUpdate([self, text = error.text()] {
        if (!self) return;
        engine::Console::log("Admob Rewarded Failed " + text);
        self->startRoutine(self->RequestLoading());
    });
}

engine::Routine Rewardedads::RequestLoading() {
    co_await engine::waitReal(nextRewardedRequestTime);
    ++nextrewardedID;
    engine::Console::log("Admob waitingRewarded.........." + std::to_string(nextrewardedID));
    if (rewardedAd && !RewardedLoaded && isInternetIsAvailable() && nextrewardedID < static_cast<int>(RewardedID.size()))
        loadRewarded(RewardedID[static_cast<size_t>(nextrewardedID)]);
}

bool Rewardedads::isRewardedLoaded() {
    if (!isInilized) return false;
    if (RewardedLoaded) return true;
    if (nextrewardedID >= static_cast<int>(RewardedID.size())) {
        nextrewardedID = 0;
        RewardedLoaded = false;
        loadRewarded(RewardedID.front());
    }
    return false;
}

void Rewardedads::ShowRewardedAd(std::function<void()> callback) {
    if (!isInilized || !isRewardedLoaded()) return;
    if (adsManager::instance) adsManager::instance->isRewardedShown = true;
    callbackaction = std::move(callback);
    rewardedAd->show();
}

void Rewardedads::RewardedEarnedReward() {
    if (auto callback = std::move(callbackaction)) {
        callbackaction = nullptr;
        callback();
    }
    engine::Console::log("Admob Rewarded Given Reward ");
}

void Rewardedads::RewardedCloseEvent() {
    engine::Console::log("Admob Rewarded Closed ");
    if (adsManager::instance) adsManager::instance->isRewardedShown = false;
    nextrewardedID = 0;
    RewardedLoaded = false;
    // the callback stays: a reward reported after the close still pays it
    loadRewarded(RewardedID.front());
}

void Rewardedads::onDestroy() {
    if (rewardedAd) rewardedAd->destroy();
}

void Rewardedads::reflect(engine::Reflector<Rewardedads>& r) {
    r.field("RewardedID", &Rewardedads::RewardedID).field("nextRewardedRequestTime", &Rewardedads::nextRewardedRequestTime);
}

} // namespace game
