/*
 * Drives an ad from request through Loading to Loaded or Failed; from Loaded, the network as a
 * friend class moves it on to Showing and Dismissed.
 */
#include "engine/platform/ads/full_screen_ad.h"

#include "engine/platform/ads/ad_network.h"
#include "engine/platform/ads/ads_sdk.h"

namespace engine::ads {

FullScreenAd::FullScreenAd(AdsSdk& sdk, AdFormat format, std::string unitId)
    : network_(sdk.networkHandle()), format_(format), unitId_(std::move(unitId)) {}

void FullScreenAd::destroy() {
    state_ = State::Destroyed;
    if (auto network = network_.lock()) network->removeFromScreen(*this);
}

void FullScreenAd::requestFill(std::function<void(const AdError*)> done) {
    auto network = network_.lock();
    if (!network || state_ == State::Destroyed) return;
    state_ = State::Loading;
    std::weak_ptr<FullScreenAd> weak = weak_from_this();
    network->requestFill(format_, unitId_, [weak, done = std::move(done)](const AdError* error) {
        auto self = weak.lock();
        // Drops the answer if the ad was destroyed meanwhile, or if an earlier answer has already
        // been taken.
        if (!self || self->state_ != State::Loading) return;
        // Updated before `done`, so a load handler can show the ad at once.
        self->state_ = error ? State::Failed : State::Loaded;
        done(error);
    });
}

void FullScreenAd::present() {
    auto network = network_.lock();
    if (!network || state_ != State::Loaded) return;
    network->present(shared_from_this());
}

} // namespace engine::ads
