#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/routine/routine.h"
#include "engine/ui/text.h"

namespace game {

// The panel that announces a rewarded interstitial: names the reward, counts five seconds of real
// time down and then starts the ad, unless the player accepts sooner or declines.
class rewardedIntersitialHandler : public engine::Component {
public:
    engine::Ref<engine::Text> giventxt;
    engine::Ref<engine::Text> countertxt;
    float timecounter = 5;
    std::function<void()> callback;
    bool isShowIntersitial = false;
    bool nothankspressed = false;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    void ShowRewardedIntersitital(std::function<void()> rewardCallback, const std::string& rewardTxt, bool isIntersitialshow);
    void yesButtonpressed();
    void noThankspressed();

    static void reflect(engine::Reflector<rewardedIntersitialHandler>& r);

private:
    engine::Routine TimeCounter();
    void showCount();

    engine::RoutineHandle countdown_;
    // The scene the offer was made in; leaving it withdraws the offer.
    uint64_t openedFor_ = 0;
};

} // namespace game
