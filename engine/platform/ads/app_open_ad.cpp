/*
 * Loads app-open ads and hands them over through a callback.
 */
#include "engine/platform/ads/app_open_ad.h"

namespace engine::ads {

void AppOpenAd::load(AdsSdk& sdk, std::string unitId, ScreenOrientation orientation, const AdRequest&,
                     LoadCallback callback) {
    auto ad = std::shared_ptr<AppOpenAd>(new AppOpenAd(sdk, std::move(unitId), orientation));
    // The closure holds the ad until the answer comes, as the caller has no reference yet.
    ad->requestFill([ad, callback = std::move(callback)](const AdError* error) {
        if (callback) callback(error ? nullptr : ad, error);
    });
}

} // namespace engine::ads
