#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/platform/ads/ad_types.h"
#include "engine/platform/ads/interstitial_ad.h"
#include "engine/routine/routine.h"

namespace game {

// Interstitials: loads ahead through its unit ids, one after another on failure, and shows on request.
class Intersitialads : public engine::Component {
public:
    static constexpr const char* kTestUnit = "ca-app-pub-3940256099942544/1033173712";

    std::vector<std::string> IntersitialID = std::vector<std::string>(3);
    std::shared_ptr<engine::ads::InterstitialAd> interstitialAd;
    int nextintersitialID = 0;
    float nextInterstitialRequestTime = 10;
    std::function<void()> callbackaction;
    bool isInilized = false;
    bool isTestMode = false;
    bool IntersitialIsLoaded = false;

    void Inilization(bool isInilization, bool istestMode);
    bool isIntersitialLoaded();
    void ShowInterstitial();
    void ShowInterstitial(std::function<void()> callback);

    void onDestroy() override;
    static void reflect(engine::Reflector<Intersitialads>& r);

private:
    void loadIntersitial(const std::string& id);
    engine::ads::AdRequest getRequest() const;
    bool isInternetIsAvailable();
    engine::Routine RequestLoading();
    void IntersitialLoadedEvent();
    void IntersitialFailedEvent(const engine::ads::AdError& error);
    void IntersitialCloseEvent();
    void show();
};

} // namespace game
