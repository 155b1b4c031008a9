/*
 * Defines the app-open ad, which is born inside load() and reaches the game through its callback;
 * show() then presents it, and the virtual overrides turn what the network reports into the public
 * events.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/ads/ad_event.h"
#include "engine/platform/ads/full_screen_ad.h"

namespace engine::ads {

// Loaded through a call that reports by a completion callback: the ad on a fill, or the error.
class AppOpenAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, const AdError* error)>;

    // On failure the ad pointer is null; the error pointer is valid only during the callback.
    static void load(AdsSdk& sdk, std::string unitId, ScreenOrientation orientation, const AdRequest& request,
                     LoadCallback callback);

    void show() { present(); }
    ScreenOrientation orientation() const { return orientation_; }

    AdEvent<> onAdDidDismissFullScreenContent;
    // A failed attempt leaves the ad loaded, so show() may be tried again.
    AdEvent<AdError> onAdFailedToPresentFullScreenContent;

private:
    AppOpenAd(AdsSdk& sdk, std::string unitId, ScreenOrientation orientation)
        : FullScreenAd(sdk, AdFormat::AppOpen, std::move(unitId)), orientation_(orientation) {}
    void dismissed() override { onAdDidDismissFullScreenContent.raise(); }
    void presentFailed(const AdError& error) override { onAdFailedToPresentFullScreenContent.raise(error); }

    ScreenOrientation orientation_;
};

} // namespace engine::ads
