#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/platform/ads/ad_types.h"
#include "engine/platform/ads/banner_view.h"
#include "engine/routine/routine.h"

namespace game {

// The medium-rectangle banner: loaded by the first show request after the start, destroyed by a hide request.
class MediumBanner : public engine::Component {
public:
    static constexpr const char* kTestUnit = "ca-app-pub-3940256099942544/6300978111";

    std::vector<std::string> MediumbannerID = std::vector<std::string>(3);
    std::shared_ptr<engine::ads::BannerView> mediumBannerAds;
    int nextBannerID = 0;
    float nextBannerRequestTime = 2;
    bool isInilized = false;
    bool isTestMode = false;
    bool isLoadedBanner = false;
    engine::ads::AdSize size = engine::ads::AdSize::banner();
    engine::ads::AdPosition position = engine::ads::AdPosition::Top;
    bool isBannerShown = false;
    bool isHideBanner = false;

    void Inilization(bool isInilization, bool istestMode);
    void ShowBanner(engine::ads::AdSize bannerSize, engine::ads::AdPosition bannerposition);
    void HideBanner();

    void onDestroy() override;
    static void reflect(engine::Reflector<MediumBanner>& r);

private:
    void LoadBanner(const std::string& id);
    engine::ads::AdRequest getRequest() const;
    bool isInternetIsAvailable();
    engine::Routine RequestLoading();
    void BannerLoadedEvent();
    void BannerFailedEvent(const engine::ads::AdError& error);
    void BannerCloseEvent();
};

} // namespace game
