/*
 * Creates, shows and replaces one interstitial object at a time. Load events feed the shared retry
 * logic of FullScreenUnit; a show raises the manager's isIntersitialShown flag, and the close
 * event lowers it, runs the stored callback and loads the first id again. The manager is optional,
 * so each use tests its instance.
 */
#include "game/ads/Intersitialads.h"

#include "engine/core/console.h"
#include "game/ads/adsManager.h"

namespace game {

void Intersitialads::loadIntersitial(const std::string& id) {
    destroyAd();
    interstitialAd = engine::ads::InterstitialAd::create(sdk(), unitFor(id));
    // The handlers can fire after this component is gone, so each tests self; all are subscribed
    // before loadAd, so none misses its event.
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

void Intersitialads::destroyAd() {
    if (interstitialAd) interstitialAd->destroy();
}

void Intersitialads::IntersitialLoadedEvent() {
    nextintersitialID = 0;
    IntersitialIsLoaded = true;
    engine::Console::log("Admob Intersitial Loaded ");
}

void Intersitialads::IntersitialFailedEvent(const engine::ads::AdError& error) { retryAfterFailure(error, false); }

void Intersitialads::ShowInterstitial() {
    if (!isInilized || !isIntersitialLoaded()) return;
    show();
}

void Intersitialads::ShowInterstitial(std::function<void()> callback) {
    // With no ad ready the callback is dropped unrun; adsManager::ShowIntersitial checks first and
    // runs it itself in that case.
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
        // Emptied before the call, so a callback stored during it survives until the next close.
        callbackaction = nullptr;
        callback();
    }
    loadFirst();
}

void Intersitialads::reflect(engine::Reflector<Intersitialads>& r) {
    // ShowInterstitial is overloaded, so the cast picks the version without a callback.
    r.field("IntersitialID", &Intersitialads::IntersitialID)
        .field("nextInterstitialRequestTime", &Intersitialads::nextInterstitialRequestTime)
        .method("ShowInterstitial", static_cast<void (Intersitialads::*)()>(&Intersitialads::ShowInterstitial));
}

} // namespace game
