#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/platform/ads/ads_sdk.h"
#include "engine/platform/network_reachability.h"
#include "engine/scene_io/scene_files.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "game/ads/AppOpen.h"
#include "game/ads/Bannerads.h"
#include "game/ads/Intersitialads.h"
#include "game/ads/MediumBanner.h"
#include "game/ads/RewardedIntersitial.h"
#include "game/ads/Rewardedads.h"
#include "game/ads/adsManager.h"
#include "game/ads/ads_components.h"
#include "game/ads/rewardedIntersitialHandler.h"

namespace game::testing {

// The ad prefab the boot and gameplay scenes carry, live in a headless runtime, with the test-mode
// switch off, the app-open controller off, and unit ids "<format>/0", "/1", "/2" that fill by default.
struct AdsRig {
    engine::Runtime rt;
    engine::ConsoleCapture console;
    adsManager* ads = nullptr;
    Intersitialads* inter = nullptr;
    Rewardedads* reward = nullptr;
    RewardedIntersitial* rewardedInter = nullptr;
    Bannerads* banner = nullptr;
    MediumBanner* medium = nullptr;
    AppOpen* appOpen = nullptr;
    rewardedIntersitialHandler* prompt = nullptr;
    engine::Text* offerText = nullptr;
    engine::Text* counterText = nullptr;
    engine::Button* watchButton = nullptr;
    engine::Button* noThanksButton = nullptr;
    engine::GameObject* blackscreen = nullptr;

    AdsRig() {
        engine::Console::setEcho(false);
        engine::registerUiComponents();
        registerAdsComponents();
        engine::SceneFiles::install(rt, COACHLINE_SOURCE_DIR "/assets");
        rt.createScene("test");
        engine::GameObject* root = spawn();
        if (!root) {
            ADD_FAILURE() << "prefabs/ads.json did not load";
            return;
        }
        ads = root->getComponent<adsManager>();
        inter = ads->inter.get();
        reward = ads->reward.get();
        rewardedInter = ads->rewardedintersitial.get();
        banner = ads->banner.get();
        medium = ads->mediumBanner.get();
        appOpen = ads->appOpen.get();
        prompt = ads->rewardedinterhandler.get();
        blackscreen = ads->blckscreen.get();
        offerText = prompt->giventxt.get();
        counterText = prompt->countertxt.get();
        watchButton = rt.findObject("AdsManager/AdsCanvas/RewardedInterPanel/WatchButton")->getComponent<engine::Button>();
        noThanksButton = rt.findObject("AdsManager/AdsCanvas/RewardedInterPanel/NoThanksButton")->getComponent<engine::Button>();
        ads->isTestMode = false;
        inter->IntersitialID = units("inter");
        reward->RewardedID = units("reward");
        rewardedInter->RewardedIntersitialID = units("rinter");
        banner->bannerID = units("banner");
        medium->MediumbannerID = units("medium");
        appOpen->AppopenID = units("appopen");
        // the first app-open ad would cover the screen as soon as it loads; its tests switch it on
        appOpen->gameObject().setActive(false);
    }
    ~AdsRig() { engine::Console::setEcho(true); }

    engine::GameObject* spawn() {
        return rt.findService<engine::SceneFiles>()->instantiatePrefab("prefabs/ads.json");
    }

    static std::vector<std::string> units(const std::string& format) {
        return {format + "/0", format + "/1", format + "/2"};
    }

    engine::ads::AdsSdk& sdk() { return engine::ads::AdsSdk::of(rt); }
    engine::ads::AdNetwork& net() { return sdk().network(); }
    void setReachable(bool reachable) { rt.service<engine::NetworkReachability>().setReachable(reachable); }

    // Runs frames until the facade has started its controllers.
    void startControllers() {
        for (int i = 0; i < 600 && !sdk().isInitialized(); ++i) rt.step();
        rt.step();
    }

    // Every line of the ad controllers ("Admob ..." and the app-open start line), in order.
    std::vector<std::string> adLines() const {
        std::vector<std::string> out;
        for (auto& l : console.lines())
            if (l.rfind("Admob", 0) == 0 || l == "....................") out.push_back(l);
        return out;
    }

    // Console lines starting with `prefix`, in order.
    std::vector<std::string> linesStarting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& l : console.lines())
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }

    // Unit ids requested for one format, in order.
    std::vector<std::string> loadsOf(engine::ads::AdFormat format) {
        std::vector<std::string> out;
        for (auto& r : net().loadRequests())
            if (r.format == format) out.push_back(r.unitId);
        return out;
    }

    bool onScreen(engine::ads::AdFormat format) {
        auto shown = net().fullScreenAd();
        return shown && shown->format == format;
    }
};

} // namespace game::testing
