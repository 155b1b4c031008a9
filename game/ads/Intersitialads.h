/*
 * Plugs the interstitial format into FullScreenUnit: the overrides hand over this class's fields
 * and its own load, and the base drives the retries with them. isIntersitialLoaded is more than a
 * query, as it can start a new round of loads once every id has failed.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/platform/ads/interstitial_ad.h"
#include "game/ads/FullScreenUnit.h"

namespace game {

// Interstitials: loads ahead through its unit ids, one after another on failure, and shows on request.
class Intersitialads : public FullScreenUnit {
public:
    static constexpr const char* kTestUnit = "ca-app-pub-3940256099942544/1033173712";
    // The last text is nullptr because interstitials pay no reward; their callback runs on close
    // instead.
    static constexpr FullScreenTexts kTexts{"Intersitialads", kTestUnit, "Admob Intersitial Failed ",
                                            "Admob waitingIntersitial..........", nullptr};

    std::vector<std::string> IntersitialID = std::vector<std::string>(3);
    std::shared_ptr<engine::ads::InterstitialAd> interstitialAd;
    int nextintersitialID = 0;
    float nextInterstitialRequestTime = 10;
    bool IntersitialIsLoaded = false;

    Intersitialads() : FullScreenUnit(kTexts) {}

    bool isIntersitialLoaded() { return isLoaded(); }
    void ShowInterstitial();
    void ShowInterstitial(std::function<void()> callback);

    static void reflect(engine::Reflector<Intersitialads>& r);

protected:
    std::vector<std::string>& unitIds() override { return IntersitialID; }
    // Returned by reference, as the base class advances and resets it.
    int& unitIndex() override { return nextintersitialID; }
    float retryWait() const override { return nextInterstitialRequestTime; }
    bool& loadedFlag() override { return IntersitialIsLoaded; }
    void load(const std::string& id) override { loadIntersitial(id); }
    void destroyAd() override;
    // Once a load has succeeded, a retry still waiting must not replace the loaded ad.
    bool retryLoads() override { return interstitialAd && !IntersitialIsLoaded; }

private:
    void loadIntersitial(const std::string& id);
    void IntersitialLoadedEvent();
    void IntersitialFailedEvent(const engine::ads::AdError& error);
    void IntersitialCloseEvent();
    void show();
};

} // namespace game
