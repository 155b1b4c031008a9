#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/platform/ads/ad_types.h"

namespace engine::ads {
class InitializationStatus;
}

namespace game {

class Intersitialads;
class Rewardedads;
class Bannerads;
class MediumBanner;
class RewardedIntersitial;
class AppOpen;
class rewardedIntersitialHandler;

// The ad facade every part of the game asks for ads. The first one created is kept for the whole
// run; it starts the ads SDK and, once that is ready, the unit controllers it links.
class adsManager : public engine::Component {
public:
    static engine::Ref<adsManager> instance;

    bool isTestMode = false;
    engine::Ref<Intersitialads> inter;
    engine::Ref<Rewardedads> reward;
    engine::Ref<Bannerads> banner;
    engine::Ref<MediumBanner> mediumBanner;
    engine::Ref<RewardedIntersitial> rewardedintersitial;
    engine::Ref<AppOpen> appOpen;
    engine::Ref<rewardedIntersitialHandler> rewardedinterhandler;
    engine::Ref<engine::GameObject> blckscreen;
    std::string androidAppID;
    bool isIntersitialShown = false;
    bool isRewardedShown = false;

    void awake() override;
    void onEnable() override;
    void start() override;

    void handleInilizationComplete(const engine::ads::InitializationStatus& status);
    void InilizationComplete();

    void ShowIntersitial();
    void ShowIntersitial(std::function<void()> callback);
    void ShowRewarded(std::function<void()> callback);
    void ShowRewardedIntersitital(std::function<void()> callback);
    void ShowRewardedIntersitital(std::function<void()> callback, const std::string& rewardTxt, bool isIntersitialshow);
    void ShowBanner(engine::ads::AdSize size, engine::ads::AdPosition postion);
    void HideBanner();
    void ShowMediumBanner(engine::ads::AdSize size, engine::ads::AdPosition postion);
    void HideMediumBanner();
    bool IsIntersitialLoaded();
    bool IsRewardedLoaded();
    bool isRewardedIntersitialLoaded();
    void blackscreenActive(bool state);

    static void reflect(engine::Reflector<adsManager>& r);

private:
    // A later duplicate that is removing itself takes no further part.
    bool duplicate_ = false;
};

} // namespace game
