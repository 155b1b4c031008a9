#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/platform/ads/ad_types.h"
#include "engine/platform/ads/app_open_ad.h"
#include "engine/platform/app_state_notifier.h"
#include "engine/routine/routine.h"

namespace game {

// App-open ads: the first one is shown as soon as it loads, or, on a first launch, as soon as the
// privacy notice has been acknowledged; with showOnForeGround, again on each return to the
// foreground while it is fresh.
class AppOpen : public engine::Component {
public:
    static constexpr const char* kTestUnit = "ca-app-pub-3940256099942544/3419835294";

    std::vector<std::string> AppopenID = std::vector<std::string>(3);
    std::shared_ptr<engine::ads::AppOpenAd> appOpenAd;
    int nextAppOpenID = 0;
    float nextAppOpenRequest = 10;
    bool isInilized = false;
    bool isTestMode = false;
    bool isLoadedAppOpen = false;
    std::chrono::system_clock::duration APPOPEN_TIMEOUT = std::chrono::hours(4);
    std::chrono::system_clock::time_point appOpenExpireTime{};
    bool isShowingAppOpenAd = false;
    bool showOnForeGround = false;
    bool isFirstTimeShowing = false;

    void Inilization(bool isInilization, bool istestMode);
    bool IsAppOpenAdAvailable();
    void ShowAppOpenAd();

    void update() override;
    void onDestroy() override;
    static void reflect(engine::Reflector<AppOpen>& r);

private:
    void LoadedAppOpen(const std::string& id);
    engine::ads::AdRequest getRequest() const;
    bool isInternetIsAvailable();
    engine::Routine RequestLoading();
    void OnAppOpenAdLoad(std::shared_ptr<engine::ads::AppOpenAd> ad, const engine::ads::AdError* error);
    void OnAppStateChanged(engine::AppState state);
    void AppOpenCloseEvent();
    void AppOpenFailedEvent(const engine::ads::AdError& error);
    void dropAd();
    void showFirstAd();
    bool noticeOnScreen();
    std::chrono::system_clock::time_point now();

    int appStateListener_ = 0;
    // The first ad loaded while the privacy notice was up: shown once the notice is gone.
    bool firstAdHeld_ = false;
};

} // namespace game
