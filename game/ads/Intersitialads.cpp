#include "game/ads/Intersitialads.h"

#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/ads/ads_sdk.h"
#include "game/ads/ad_unit_list.h"
#include "game/ads/adsManager.h"

namespace game {

void Intersitialads::Inilization(bool isInilization, bool istestMode) {
    if (!hasUnitIds(IntersitialID, "Intersitialads")) return;
    isInilized = isInilization;
    isTestMode = istestMode;
    nextintersitialID = 0;
    loadIntersitial(IntersitialID.front());
}

void Intersitialads::loadIntersitial(const std::string& id) {
    if (interstitialAd) interstitialAd->destroy();
    auto& sdk = engine::ads::AdsSdk::of(gameObject().runtime());
    interstitialAd = engine::ads::InterstitialAd::create(sdk, isTestMode ? kTestUnit : id);
    engine::Ref<Intersitialads> self(this);
    interstitialAd->onAdLoaded.subscribe([self] {
        if (self) self->IntersitialLoadedEvent();
    });
    interstitialAd->onAdFailedToLoad.subscribe([self](const engine::ads::AdError& error) {
        if (self) self->IntersitialFailedEvent(error);
    });
    interstitialAd->onAdClosed.subscribe([self] {
        if (self) self->IntersitialCloseEvent();
    });
    interstitialAd->loadAd(getRequest());
}

engine::ads::AdRequest Intersitialads::getRequest() const { return engine::ads::AdRequestBuilder().build(); }

bool Intersitialads::isInternetIsAvailable() {
    return engine::ads::AdsSdk::of(gameObject().runtime()).internetReachable();
}

void Intersitialads::IntersitialLoadedEvent() {
    nextintersitialID = 0;
    IntersitialIsLoaded = true;
    engine::Console::log("Admob Intersitial Loaded ");
}

void Intersitialads::IntersitialFailedEvent(const engine::ads::AdError& error) {
    engine::Ref<Intersitialads> self(this);
    engine::ads::AdsSdk::of(gameObject().runtime()).executeInUpdate([self, text = error.text()] {
        if (!self) return;
        engine::Console::log("Admob Intersitial Failed " + text);
        self->startRoutine(self->RequestLoading());
    });
}

engine::Routine Intersitialads::RequestLoading() {
    co_await engine::waitReal(nextInterstitialRequestTime);
    ++nextintersitialID;
    engine::Console::log("Admob waitingIntersitial.........." + std::to_string(nextintersitialID));
    if (interstitialAd && !IntersitialIsLoaded && isInternetIsAvailable() &&
        nextintersitialID < static_cast<int>(IntersitialID.size()))
        loadIntersitial(IntersitialID[static_cast<size_t>(nextintersitialID)]);
}

bool Intersitialads::isIntersitialLoaded() {
    if (!isInilized) return false;
    if (IntersitialIsLoaded) return true;
    if (nextintersitialID >= static_cast<int>(IntersitialID.size())) {
        nextintersitialID = 0;
        IntersitialIsLoaded = false;
        loadIntersitial(IntersitialID.front());
    }
    return false;
}

void Intersitialads::ShowInterstitial() {
    if (!isInilized || !isIntersitialLoaded()) return;
    show();
}

void Intersitialads::ShowInterstitial(std::function<void()> callback) {
    if (!isInilized || !isIntersitialLoaded()) return;
    callbackaction = std::move(callback);
    show();
}

void Intersitialads::show() {
    if (adsManager::instance) adsManager::instance->isIntersitialShown = true;
    if (adsManager::instance) adsManager::instance->blackscreenActive(true);
    interstitialAd->show();
}

void Intersitialads::IntersitialCloseEvent() {
    engine::Console::log("Admob Intersitial Closed ");
    if (adsManager::instance) {
        adsManager::instance->isIntersitialShown = false;
        adsManager::instance->blackscreenActive(false);
    }
    if (auto callback = std::move(callbackaction)) {
        callbackaction = nullptr;
        callback();
    }
    nextintersitialID = 0;
    IntersitialIsLoaded = false;
    loadIntersitial(IntersitialID.front());
}

void Intersitialads::onDestroy() {
    if (interstitialAd) interstitialAd->destroy();
}

void Intersitialads::reflect(engine::Reflector<Intersitialads>& r) {
    r.field("IntersitialID", &Intersitialads::IntersitialID)
        .field("nextInterstitialRequestTime", &Intersitialads::nextInterstitialRequestTime)
        .method("ShowInterstitial", static_cast<void (Intersitialads::*)()>(&Intersitialads::ShowInterstitial));
}

}  // namespace game
