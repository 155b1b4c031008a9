#pragma once

#include <memory>
#include <string>

#include "engine/platform/ads/ad_event.h"
#include "engine/platform/ads/ad_types.h"

namespace engine::ads {

class AdNetwork;
class AdsSdk;

// A banner for one unit id, size and anchor. It becomes visible as soon as it has loaded unless it
// was hidden; a destroyed banner leaves the screen and raises nothing more.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    static std::shared_ptr<BannerView> create(AdsSdk& sdk, std::string unitId, AdSize size, AdPosition position);

    void loadAd(const AdRequest& request);
    void show() { hidden_ = false; }
    void hide() { hidden_ = true; }
    void destroy() { destroyed_ = true; }

    const std::string& unitId() const { return unitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool isLoaded() const { return loaded_ && !destroyed_; }
    bool isVisible() const { return isLoaded() && !hidden_; }
    bool isDestroyed() const { return destroyed_; }

    AdEvent<> onBannerAdLoaded;
    AdEvent<AdError> onBannerAdLoadFailed;
    // The player came back from the banner's click-through.
    AdEvent<> onAdClosed;

private:
    friend class AdNetwork;
    BannerView(AdsSdk& sdk, std::string unitId, AdSize size, AdPosition position);

    std::weak_ptr<AdNetwork> network_;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false;
    bool loading_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
};

} // namespace engine::ads
