#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/platform/ads/ad_types.h"
#include "engine/platform/ads/banner_view.h"
#include "engine/routine/routine.h"

namespace game {

// What one banner controller writes to the console, and its name in messages.
struct BannerTexts {
    const char* controller;
    const char* loaded;
    const char* failed;
    const char* retry;
    const char* closed;
};

// A banner controller: loaded by the first show request after the start, destroyed by a hide request.
// Each subclass keeps its own scene names for the unit ids, the view and the hide flag.
class BannerUnit : public engine::Component {
public:
    static constexpr const char* kTestUnit = "ca-app-pub-3940256099942544/6300978111";

    int nextBannerID = 0;
    float nextBannerRequestTime = 2;
    bool isInilized = false;
    bool isTestMode = false;
    bool isLoadedBanner = false;
    engine::ads::AdSize size = engine::ads::AdSize::banner();
    engine::ads::AdPosition position = engine::ads::AdPosition::Top;
    bool isBannerShown = false;

    void Inilization(bool isInilization, bool istestMode);
    void ShowBanner(engine::ads::AdSize bannerSize, engine::ads::AdPosition bannerposition);
    void HideBanner();

    void onDestroy() override;

protected:
    explicit BannerUnit(const BannerTexts& texts) : texts_(texts) {}

    virtual std::vector<std::string>& unitIds() = 0;
    virtual std::shared_ptr<engine::ads::BannerView>& view() = 0;
    virtual bool& hideFlag() = 0;

private:
    void LoadBanner(const std::string& id);
    engine::ads::AdRequest getRequest() const;
    bool isInternetIsAvailable();
    engine::Routine RequestLoading();
    void BannerLoadedEvent();
    void BannerFailedEvent(const engine::ads::AdError& error);
    void BannerCloseEvent();

    BannerTexts texts_;
};

} // namespace game
