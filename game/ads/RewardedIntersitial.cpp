#include "game/ads/RewardedIntersitial.h"

#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/ads/ads_sdk.h"
#include "game/ads/ad_unit_list.h"

namespace game {

void RewardedIntersitial::Inilization(bool isInilization, bool istestMode) {
    if (!hasUnitIds(RewardedIntersitialID, "RewardedIntersitial")) return;
    isInilized = isInilization;
    isTestMode = istestMode;
    nextrewardedID = 0;
    loadRewarded(RewardedIntersitialID.front());
}

void RewardedIntersitial::loadRewarded(const std::string& id) {
    RewardedIntersitialLoaded = false;
    if (rewardedAdIntersititial) rewardedAdIntersititial->destroy();
    rewardedAdIntersititial = nullptr;
    engine::Ref<RewardedIntersitial> self(this);
    engine::ads::RewardedInterstitialAd::load(
        engine::ads::AdsSdk::of(gameObject().runtime()), isTestMode ? kTestUnit : id, getRequest(),
        [self](std::shared_ptr<engine::ads::RewardedInterstitialAd> ad, const engine::ads::AdError* error) {
            if (self) self->adLoadCallback(std::move(ad), error);
        });
}

engine::ads::AdRequest RewardedIntersitial::getRequest() const { return engine::ads::AdRequestBuilder().build(); }

bool RewardedIntersitial::isInternetIsAvailable() {
    return engine::ads::AdsSdk::of(gameObject().runtime()).internetReachable();
}

void RewardedIntersitial::adLoadCallback(std::shared_ptr<engine::ads::RewardedInterstitialAd> ad,
                                         const engine::ads::AdError* error) {
    if (error) {
        engine::Ref<RewardedIntersitial> self(this);
        engine::ads::AdsSdk::of(gameObject().runtime()).executeInUpdate([self, text = error->text()] {
            if (!self) return;
            self->RewardedIntersitialLoaded = false;
            engine::Console::log("Admob RewardedIntersitial Failed.... " + text);
            self->startRoutine(self->RequestLoading());
        });
        return;
    }
    engine::Console::log("Admob RewardedIntersitial Loaded ");
    rewardedAdIntersititial = std::move(ad);
    RewardedIntersitialLoaded = true;
    engine::Ref<RewardedIntersitial> self(this);
    rewardedAdIntersititial->onAdDidDismissFullScreenContent.subscribe([self] {
        if (self) self->RewardedCloseEvent();
    });
}

engine::Routine RewardedIntersitial::RequestLoading() {
    co_await engine::waitReal(nextRewardedRequestTime);
    ++nextrewardedID;
    engine::Console::log("Admob waiting RewardedIntersitial.........." + std::to_string(nextrewardedID));
    if (isInternetIsAvailable() && nextrewardedID < static_cast<int>(RewardedIntersitialID.size()))
        loadRewarded(RewardedIntersitialID[static_cast<size_t>(nextrewardedID)]);
}

bool RewardedIntersitial::isRewardedintersitialLoaded() {
    if (!isInilized) return false;
    if (RewardedIntersitialLoaded) return true;
    if (nextrewardedID >= static_cast<int>(RewardedIntersitialID.size())) {
        nextrewardedID = 0;
        loadRewarded(RewardedIntersitialID.front());
    }
    return false;
}

void RewardedIntersitial::ShowRewardedIntersitialAd(std::function<void()> callback) {
    if (!isInilized || !isRewardedintersitialLoaded()) return;
    callbackaction = std::move(callback);
    engine::Ref<RewardedIntersitial> self(this);
    rewardedAdIntersititial->show([self](const engine::ads::Reward&) {
        if (self) self->EarndReward();
    });
}

void RewardedIntersitial::EarndReward() {
    if (auto callback = std::move(callbackaction)) {
        callbackaction = nullptr;
        callback();
    }
    engine::Console::log("Admob RewardedIntersitial Given Reward  ");
}

void RewardedIntersitial::RewardedCloseEvent() {
    engine::Console::log("Admob RewardedIntersitial Closed ");
    nextrewardedID = 0;
    loadRewarded(RewardedIntersitialID.front());
}

void RewardedIntersitial::onDestroy() {
    if (rewardedAdIntersititial) rewardedAdIntersititial->destroy();
}

void RewardedIntersitial::reflect(engine::Reflector<RewardedIntersitial>& r) {
    r.field("RewardedIntersitialID", &RewardedIntersitial::RewardedIntersitialID)
        .field("nextRewardedRequestTime", &RewardedIntersitial::nextRewardedRequestTime);
}

} // namespace game
