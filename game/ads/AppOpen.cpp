/*
 * Loads one app-open ad at a time, shows the first as soon as it arrives, and keeps later ones for
 * the app's return to the foreground. Inilization starts the cycle; a failed load goes through
 * RequestLoading to the next unit id, and closing an ad starts over from the first id.
 * isFirstTimeShowing separates the two phases, while appOpenAd, its expiry time and nextAppOpenID
 * are shared by the load, show and retry steps. SDK callbacks hold a Ref to the component and
 * check it before use.
 */
#include "game/ads/AppOpen.h"

#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/ads/ads_sdk.h"
#include "game/ads/ad_unit_list.h"
#include "game/ads/adsManager.h"
#include "game/ads/FirstRunNotice.h"

namespace game {

std::chrono::system_clock::time_point AppOpen::now() { return engine::ads::AdsSdk::of(gameObject().runtime()).now(); }

void AppOpen::Inilization(bool isInilization, bool istestMode) {
    engine::Console::log("....................");
    if (!hasUnitIds(AppopenID, "AppOpen")) return;
    isInilized = isInilization;
    isTestMode = istestMode;
    nextAppOpenID = 0;
    LoadedAppOpen(AppopenID.front());
    // Zero means no listener is registered, so a repeated call does not subscribe twice.
    if (showOnForeGround && appStateListener_ == 0) {
        engine::Ref<AppOpen> self(this);
        appStateListener_ = engine::ads::AdsSdk::of(gameObject().runtime()).appStateNotifier().addListener(
            [self](engine::AppState state) {
                if (self) self->OnAppStateChanged(state);
            });
    }
}

void AppOpen::dropAd() {
    if (appOpenAd) appOpenAd->destroy();
    appOpenAd = nullptr;
}

// The old ad is dropped even when nothing new is requested. Once the first ad has had its turn,
// further loads happen only with showOnForeGround set.
void AppOpen::LoadedAppOpen(const std::string& id) {
    dropAd();
    if (isFirstTimeShowing && !showOnForeGround) return;
    engine::Ref<AppOpen> self(this);
    engine::ads::AppOpenAd::load(engine::ads::AdsSdk::of(gameObject().runtime()), isTestMode ? kTestUnit : id,
                                 engine::ads::ScreenOrientation::LandscapeLeft, getRequest(),
                                 [self](std::shared_ptr<engine::ads::AppOpenAd> ad, const engine::ads::AdError* error) {
                                     if (self) self->OnAppOpenAdLoad(std::move(ad), error);
                                 });
}

engine::ads::AdRequest AppOpen::getRequest() const { return engine::ads::AdRequestBuilder().build(); }

bool AppOpen::isInternetIsAvailable() { return engine::ads::AdsSdk::of(gameObject().runtime()).internetReachable(); }

void AppOpen::OnAppOpenAdLoad(std::shared_ptr<engine::ads::AppOpenAd> ad, const engine::ads::AdError* error) {
    if (error) {
        engine::Ref<AppOpen> self(this);
        // The error text is copied into the lambda, so the queued work does not depend on the
        // error pointer staying valid.
        engine::ads::AdsSdk::of(gameObject().runtime()).executeInUpdate([self, text = error->text()] {
            if (!self) return;
            engine::Console::log("Admob AppOpen  Failed " + text);
            self->startRoutine(self->RequestLoading());
        });
        return;
    }
    engine::Console::log("Admob Appopen Loaded ");
    appOpenAd = std::move(ad);
    isLoadedAppOpen = true;
    // Expiry is set and tested through the same now(), so both sides use the SDK's clock.
    appOpenExpireTime = now() + APPOPEN_TIMEOUT;
    if (isFirstTimeShowing) return;
    // An ad that arrives under the first-run notice waits; update() shows it once the notice has
    // gone.
    if (noticeOnScreen())
        firstAdHeld_ = true;
    else
        showFirstAd();
}

bool AppOpen::noticeOnScreen() { return FirstRunNotice::of(gameObject().runtime()).onScreen; }

void AppOpen::showFirstAd() {
    // Set before the attempt to show, so a later load is stored and not shown on arrival.
    isFirstTimeShowing = true;
    if (adsManager::instance) adsManager::instance->HideBanner();
    ShowAppOpenAd();
}

void AppOpen::update() {
    if (firstAdHeld_ && !noticeOnScreen()) {
        firstAdHeld_ = false;
        showFirstAd();
    }
}

// An expired ad stays in appOpenAd but counts as unavailable.
bool AppOpen::IsAppOpenAdAvailable() {
    return !isShowingAppOpenAd && isInilized && appOpenAd && now() < appOpenExpireTime;
}

void AppOpen::ShowAppOpenAd() {
    if (!IsAppOpenAdAvailable()) {
        // Restarts the list only after it has run out: with three ids, the third failure leaves
        // nextAppOpenID at 3, and the next attempt to show resets it to 0 and loads the first.
        if (nextAppOpenID >= static_cast<int>(AppopenID.size())) {
            nextAppOpenID = 0;
            LoadedAppOpen(AppopenID.front());
        }
        return;
    }
    // The loaded ad is kept, so a later return to the foreground can still show it.
    if (adsManager::instance && (adsManager::instance->isIntersitialShown || adsManager::instance->isRewardedShown)) return;
    engine::Ref<AppOpen> self(this);
    appOpenAd->onAdDidDismissFullScreenContent.subscribe([self] {
        if (self) self->AppOpenCloseEvent();
    });
    appOpenAd->onAdFailedToPresentFullScreenContent.subscribe([self](const engine::ads::AdError& error) {
        if (self) self->AppOpenFailedEvent(error);
    });
    // Raised before show(), so a second request in the meantime is refused by
    // IsAppOpenAdAvailable.
    isShowingAppOpenAd = true;
    if (adsManager::instance) adsManager::instance->blackscreenActive(true);
    appOpenAd->show();
}

void AppOpen::OnAppStateChanged(engine::AppState state) {
    engine::Ref<AppOpen> self(this);
    engine::ads::AdsSdk::of(gameObject().runtime()).executeInUpdate([self, state] {
        if (self && state == engine::AppState::Foreground) self->ShowAppOpenAd();
    });
}

void AppOpen::AppOpenCloseEvent() {
    engine::Console::log("Admob AppOpen closed");
    if (adsManager::instance) adsManager::instance->blackscreenActive(false);
    isShowingAppOpenAd = false;
    isLoadedAppOpen = false;
    dropAd();
    nextAppOpenID = 0;
    // Preloads the ad for the next return to the foreground.
    if (isFirstTimeShowing && showOnForeGround) LoadedAppOpen(AppopenID.front());
}

void AppOpen::AppOpenFailedEvent(const engine::ads::AdError& error) {
    engine::Console::log("Admob AppOpen failed to present " + error.message);
    isShowingAppOpenAd = false;
    dropAd();
}

engine::Routine AppOpen::RequestLoading() {
    co_await engine::waitReal(nextAppOpenRequest);
    ++nextAppOpenID;
    engine::Console::log("Admob AppOpen .........." + std::to_string(nextAppOpenID));
    isShowingAppOpenAd = false;
    // The index has already moved on, so the first retry uses the second id; past the last id
    // nothing is requested.
    if (!isLoadedAppOpen && isInternetIsAvailable() && nextAppOpenID < static_cast<int>(AppopenID.size()))
        LoadedAppOpen(AppopenID[static_cast<size_t>(nextAppOpenID)]);
}

void AppOpen::onDestroy() {
    dropAd();
    if (appStateListener_ != 0)
        engine::ads::AdsSdk::of(gameObject().runtime()).appStateNotifier().removeListener(appStateListener_);
}

void AppOpen::reflect(engine::Reflector<AppOpen>& r) {
    r.field("AppopenID", &AppOpen::AppopenID)
        .field("nextAppOpenRequest", &AppOpen::nextAppOpenRequest)
        .field("showOnForeGround", &AppOpen::showOnForeGround);
}

} // namespace game
