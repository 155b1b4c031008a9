#include "game/ads/MediumBanner.h"

#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/ads/ads_sdk.h"
#include "game/ads/ad_unit_list.h"

namespace game {

void MediumBanner::Inilization(bool isInilization, bool istestMode) {
    if (!hasUnitIds(MediumbannerID, "MediumBanner")) return;
    isInilized = isInilization;
    isTestMode = istestMode;
    nextBannerID = 0;
}

void MediumBanner::ShowBanner(engine::ads::AdSize bannerSize, engine::ads::AdPosition bannerposition) {
    size = bannerSize;
    position = bannerposition;
    if (!isInilized) return;
    if (isLoadedBanner) {
        // a new size or position waits for the next view
        if (mediumBannerAds && !isBannerShown) {
            isBannerShown = true;
            isHideBanner = false;
            mediumBannerAds->show();
        }
        return;
    }
    isHideBanner = false;
    nextBannerID = 0;
    LoadBanner(MediumbannerID.front());
}

void MediumBanner::LoadBanner(const std::string& id) {
    if (mediumBannerAds) mediumBannerAds->destroy();
    mediumBannerAds = nullptr;
    if (isHideBanner) return;
    auto& sdk = engine::ads::AdsSdk::of(gameObject().runtime());
    mediumBannerAds = engine::ads::BannerView::create(sdk, isTestMode ? kTestUnit : id, size, position);
    engine::Ref<MediumBanner> self(this);
    mediumBannerAds->onBannerAdLoaded.subscribe([self] {
        if (self) self->BannerLoadedEvent();
    });
    mediumBannerAds->onBannerAdLoadFailed.subscribe([self](const engine::ads::AdError& error) {
        if (self) self->BannerFailedEvent(error);
    });
    mediumBannerAds->onAdClosed.subscribe([self] {
        if (self) self->BannerCloseEvent();
    });
    mediumBannerAds->loadAd(getRequest());
}

engine::ads::AdRequest MediumBanner::getRequest() const { return engine::ads::AdRequestBuilder().build(); }

bool MediumBanner::isInternetIsAvailable() { return engine::ads::AdsSdk::of(gameObject().runtime()).internetReachable(); }

void MediumBanner::BannerLoadedEvent() {
    nextBannerID = 0;
    isLoadedBanner = true;
    isBannerShown = true;
    engine::Console::log("Admob Medium Banner Loaded ");
}

void MediumBanner::BannerFailedEvent(const engine::ads::AdError& error) {
    engine::Ref<MediumBanner> self(this);
    engine::ads::AdsSdk::of(gameObject().runtime()).executeInUpdate([self, text = error.text()] {
        if (!self) return;
        engine::Console::log("Admob Medium Banner Failed " + text);
        self->startRoutine(self->RequestLoading());
    });
}

engine::Routine MediumBanner::RequestLoading() {
    co_await engine::waitReal(nextBannerRequestTime);
    ++nextBannerID;
    engine::Console::log("Admob Medium Banner.........." + std::to_string(nextBannerID));
    if (!isLoadedBanner && isInternetIsAvailable() && nextBannerID < static_cast<int>(MediumbannerID.size()))
        LoadBanner(MediumbannerID[static_cast<size_t>(nextBannerID)]);
}

void MediumBanner::BannerCloseEvent() {
    engine::Console::log("Admob Medium Banner Closed ");
    isLoadedBanner = false;
    isBannerShown = false;
    nextBannerID = 0;
    LoadBanner(MediumbannerID.front());
}

void MediumBanner::HideBanner() {
    isHideBanner = true;
    isLoadedBanner = false;
    isBannerShown = false;
    if (mediumBannerAds) mediumBannerAds->destroy();
    mediumBannerAds = nullptr;
}

void MediumBanner::onDestroy() {
    if (mediumBannerAds) mediumBannerAds->destroy();
}

void MediumBanner::reflect(engine::Reflector<MediumBanner>& r) {
    r.field("MediumbannerID", &MediumBanner::MediumbannerID)
        .field("nextBannerRequestTime", &MediumBanner::nextBannerRequestTime)
        .method("HideBanner", &MediumBanner::HideBanner);
}

} // namespace game
