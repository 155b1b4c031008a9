#include "game/ads/Bannerads.h"

#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/ads/ads_sdk.h"
#include "game/ads/ad_unit_list.h"

namespace game {

void Bannerads::Inilization(bool isInilization, bool istestMode) {
    if (!hasUnitIds(bannerID, "Bannerads")) return;
    isInilized = isInilization;
    isTestMode = istestMode;
    nextBannerID = 0;
}

void Bannerads::ShowBanner(engine::ads::AdSize bannerSize, engine::ads::AdPosition bannerposition) {
    size = bannerSize;
    position = bannerposition;
    if (!isInilized) return;
    if (isLoadedBanner) {
        // a new size or position waits for the next view
        if (bannerAds && !isBannerShown) {
            isBannerShown = true;
            ishidebanner = false;
            bannerAds->show();
        }
        return;
    }
    ishidebanner = false;
    nextBannerID = 0;
    LoadBanner(bannerID.front());
}

void Bannerads::LoadBanner(const std::string& id) {
    if (bannerAds) bannerAds->destroy();
    bannerAds = nullptr;
    if (ishidebanner) return;
    auto& sdk = engine::ads::AdsSdk::of(gameObject().runtime());
    bannerAds = engine::ads::BannerView::create(sdk, isTestMode ? kTestUnit : id, size, position);
    engine::Ref<Bannerads> self(this);
    bannerAds->onBannerAdLoaded.subscribe([self] {
        if (self) self->BannerLoadedEvent();
    });
    bannerAds->onBannerAdLoadFailed.subscribe([self](const engine::ads::AdError& error) {
        if (self) self->BannerFailedEvent(error);
    });
    bannerAds->onAdClosed.subscribe([self] {
        if (self) self->BannerCloseEvent();
    });
    bannerAds->loadAd(getRequest());
}

engine::ads::AdRequest Bannerads::getRequest() const { return engine::ads::AdRequestBuilder().build(); }

bool Bannerads::isInternetIsAvailable() { return engine::ads::AdsSdk::of(gameObject().runtime()).internetReachable(); }

void Bannerads::BannerLoadedEvent() {
    nextBannerID = 0;
    isLoadedBanner = true;
    isBannerShown = true;
    engine::Console::log("Admob Banner Loaded ");
}

void Bannerads::BannerFailedEvent(const engine::ads::AdError& error) {
    engine::Ref<Bannerads> self(this);
    engine::ads::AdsSdk::of(gameObject().runtime()).executeInUpdate([self, text = error.text()] {
        if (!self) return;
        engine::Console::log("Admob Banner Failed " + text);
        self->startRoutine(self->RequestLoading());
    });
}

engine::Routine Bannerads::RequestLoading() {
    co_await engine::waitReal(nextBannerRequestTime);
    ++nextBannerID;
    engine::Console::log("Admob Banner.........." + std::to_string(nextBannerID));
    if (!isLoadedBanner && isInternetIsAvailable() && nextBannerID < static_cast<int>(bannerID.size()))
        LoadBanner(bannerID[static_cast<size_t>(nextBannerID)]);
}

void Bannerads::BannerCloseEvent() {
    engine::Console::log("Admob Banner Closed ");
    isLoadedBanner = false;
    isBannerShown = false;
    nextBannerID = 0;
    LoadBanner(bannerID.front());
}

void Bannerads::HideBanner() {
    ishidebanner = true;
    isLoadedBanner = false;
    isBannerShown = false;
    if (bannerAds) bannerAds->destroy();
    bannerAds = nullptr;
}

void Bannerads::onDestroy() {
    if (bannerAds) bannerAds->destroy();
}

void Bannerads::reflect(engine::Reflector<Bannerads>& r) {
    r.field("bannerID", &Bannerads::bannerID)
        .field("nextBannerRequestTime", &Bannerads::nextBannerRequestTime)
        .method("HideBanner", &Bannerads::HideBanner);
}

} // namespace game
