/*
 * Creates banners and loads them through the network, which keeps only weak references, so the
 * caller must hold the view.
 */
#include "engine/platform/ads/banner_view.h"

#include "engine/platform/ads/ad_network.h"
#include "engine/platform/ads/ads_sdk.h"

namespace engine::ads {

BannerView::BannerView(AdsSdk& sdk, std::string unitId, AdSize size, AdPosition position)
    : network_(sdk.networkHandle()), unitId_(std::move(unitId)), size_(size), position_(position) {}

std::shared_ptr<BannerView> BannerView::create(AdsSdk& sdk, std::string unitId, AdSize size, AdPosition position) {
    auto view = std::shared_ptr<BannerView>(new BannerView(sdk, std::move(unitId), size, position));
    sdk.network().addBanner(view);
    return view;
}

void BannerView::loadAd(const AdRequest&) {
    auto network = network_.lock();
    // One request at a time: calls made while an answer is pending are dropped.
    if (!network || destroyed_ || loading_) return;
    loading_ = true;
    std::weak_ptr<BannerView> weak = weak_from_this();
    network->requestFill(AdFormat::Banner, unitId_, [weak](const AdError* error) {
        auto self = weak.lock();
        if (!self || self->destroyed_) return;
        // Cleared before the events so that a handler can call loadAd() again.
        self->loading_ = false;
        // An earlier fill stays valid: a failed reload does not take a loaded banner down.
        if (error) {
            self->onBannerAdLoadFailed.raise(*error);
            return;
        }
        self->loaded_ = true;
        self->onBannerAdLoaded.raise();
    });
}

} // namespace engine::ads
