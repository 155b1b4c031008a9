#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/ads/ad_types.h"

namespace engine::ads {

class AdNetwork;
class AdsSdk;

// What the interstitial, rewarded, rewarded-interstitial and app-open ads share: one fill from the
// network, one presentation, and the events a presentation ends with. Raising an event keeps the
// ad alive, so a handler may destroy it or drop the last reference.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    bool isLoaded() const { return state_ == State::Loaded; }
    bool isShowing() const { return state_ == State::Showing; }
    bool isDestroyed() const { return state_ == State::Destroyed; }

    // A destroyed ad leaves the screen and raises no more load or presentation events; a reward
    // earned before it closed is still paid.
    void destroy();

protected:
    FullScreenAd(AdsSdk& sdk, AdFormat format, std::string unitId);

    // Asks the network for a fill; `done` runs on the main thread with the error, or null on a fill.
    void requestFill(std::function<void(const AdError*)> done);
    // Puts a loaded ad on screen. An ad is shown once; anything else is ignored.
    void present();

    virtual void dismissed() = 0;
    virtual void rewardEarned(const Reward&) {}
    virtual void presentFailed(const AdError&) {}

private:
    friend class AdNetwork;
    enum class State { Idle, Loading, Loaded, Failed, Showing, Dismissed, Destroyed };

    std::weak_ptr<AdNetwork> network_;
    AdFormat format_;
    std::string unitId_;
    State state_ = State::Idle;
    bool rewardEarned_ = false;
};

} // namespace engine::ads
