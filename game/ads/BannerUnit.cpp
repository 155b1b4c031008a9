/*
 * Runs one banner from request to removal, using the ids, view and hide flag that the subclass
 * supplies. ShowBanner starts at the first unit id; a failed load is posted to the update loop,
 * waits and tries the next id. The hide flag stops this chain: LoadBanner builds no view while it
 * is set, so a retry still waiting when HideBanner runs ends there. Inilization must come first,
 * since ShowBanner loads nothing before it.
 */
#include "game/ads/BannerUnit.h"

#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/ads/ads_sdk.h"
#include "game/ads/ad_unit_list.h"

namespace game {

void BannerUnit::Inilization(bool isInilization, bool istestMode) {
    if (!hasUnitIds(unitIds(), texts_.controller)) return;
    isInilized = isInilization;
    isTestMode = istestMode;
    nextBannerID = 0;
}

void BannerUnit::ShowBanner(engine::ads::AdSize bannerSize, engine::ads::AdPosition bannerposition) {
    // Stored even before Inilization or while a banner is loaded, because LoadBanner reads them
    // when it next creates a view.
    size = bannerSize;
    position = bannerposition;
    if (!isInilized) return;
    if (isLoadedBanner) {
        // a new size or position waits for the next view
        if (view() && !isBannerShown) {
            isBannerShown = true;
            hideFlag() = false;
            view()->show();
        }
        return;
    }
    // The flag must drop before LoadBanner, which otherwise returns without a view.
    hideFlag() = false;
    nextBannerID = 0;
    LoadBanner(unitIds().front());
}

void BannerUnit::LoadBanner(const std::string& id) {
    // A reference to the subclass's own pointer, so the assignments below replace its view.
    auto& banner = view();
    if (banner) banner->destroy();
    banner = nullptr;
    if (hideFlag()) return;
    auto& sdk = engine::ads::AdsSdk::of(gameObject().runtime());
    banner = engine::ads::BannerView::create(sdk, isTestMode ? kTestUnit : id, size, position);
    engine::Ref<BannerUnit> self(this);
    banner->onBannerAdLoaded.subscribe([self] {
        if (self) self->BannerLoadedEvent();
    });
    banner->onBannerAdLoadFailed.subscribe([self](const engine::ads::AdError& error) {
        if (self) self->BannerFailedEvent(error);
    });
    banner->onAdClosed.subscribe([self] {
        if (self) self->BannerCloseEvent();
    });
    banner->loadAd(getRequest());
}

engine::ads::AdRequest BannerUnit::getRequest() const { return engine::ads::AdRequestBuilder().build(); }

bool BannerUnit::isInternetIsAvailable() { return engine::ads::AdsSdk::of(gameObject().runtime()).internetReachable(); }

void BannerUnit::BannerLoadedEvent() {
    nextBannerID = 0;
    isLoadedBanner = true;
    isBannerShown = true;
    engine::Console::log(texts_.loaded);
}

void BannerUnit::BannerFailedEvent(const engine::ads::AdError& error) {
    engine::Ref<BannerUnit> self(this);
    // The text is copied into the task, since error is only a reference that need not outlive this
    // call.
    engine::ads::AdsSdk::of(gameObject().runtime()).executeInUpdate([self, text = error.text()] {
        if (!self) return;
        engine::Console::log(self->texts_.failed + text);
        self->startRoutine(self->RequestLoading());
    });
}

engine::Routine BannerUnit::RequestLoading() {
    co_await engine::waitReal(nextBannerRequestTime);
    // With three ids, failures move the index through 0, 1 and 2; at 3 nothing is left to load and
    // the chain stops until the next ShowBanner.
    ++nextBannerID;
    engine::Console::log(texts_.retry + std::to_string(nextBannerID));
    const auto& ids = unitIds();
    if (!isLoadedBanner && isInternetIsAvailable() && nextBannerID < static_cast<int>(ids.size()))
        LoadBanner(ids[static_cast<size_t>(nextBannerID)]);
}

void BannerUnit::BannerCloseEvent() {
    engine::Console::log(texts_.closed);
    isLoadedBanner = false;
    isBannerShown = false;
    nextBannerID = 0;
    LoadBanner(unitIds().front());
}

void BannerUnit::HideBanner() {
    hideFlag() = true;
    isLoadedBanner = false;
    isBannerShown = false;
    auto& banner = view();
    if (banner) banner->destroy();
    banner = nullptr;
}

void BannerUnit::onDestroy() {
    if (view()) view()->destroy();
}

} // namespace game
