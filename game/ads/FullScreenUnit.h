#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/platform/ads/ad_types.h"
#include "engine/routine/routine.h"

namespace engine::ads {
class AdsSdk;
}

namespace game {

// What one full-screen controller writes to the console, its name in messages and its test unit.
struct FullScreenTexts {
    const char* controller;
    const char* testUnit;
    const char* failed;
    const char* retry;
    const char* rewarded; // nullptr: the format pays no reward
};

// A full-screen controller (interstitial, rewarded, rewarded interstitial): loads ahead through its
// unit ids, the next one after the retry wait when a load fails, and from the first again after a
// close or once every id has failed. Each subclass keeps its own scene names for the ids, the ad,
// the index, the wait and the loaded flag, and its own calls into the ads SDK.
class FullScreenUnit : public engine::Component {
public:
    std::function<void()> callbackaction;
    bool isInilized = false;
    bool isTestMode = false;

    void Inilization(bool isInilization, bool istestMode);

    void onDestroy() override;

protected:
    explicit FullScreenUnit(const FullScreenTexts& texts) : texts_(texts) {}

    virtual std::vector<std::string>& unitIds() = 0;
    virtual int& unitIndex() = 0;
    virtual float retryWait() const = 0;
    virtual bool& loadedFlag() = 0;
    // The controller's own load of one unit id.
    virtual void load(const std::string& id) = 0;
    virtual void destroyAd() = 0;
    // Whether a retry loads the next id, beyond a connection and an id left to try.
    virtual bool retryLoads() = 0;

    // The unit to request for `id`: the format's sample unit in test mode.
    std::string unitFor(const std::string& id) const { return isTestMode ? texts_.testUnit : id; }
    engine::ads::AdsSdk& sdk();
    engine::ads::AdRequest getRequest() const;
    bool isInternetIsAvailable();
    // The is-loaded query: an exhausted waterfall starts again from the first id.
    bool isLoaded();
    // Posted to the main thread: the failure line, then the retry wait.
    void retryAfterFailure(const engine::ads::AdError& error, bool clearsLoaded);
    void loadFirst();
    // Runs the stored callback once, then writes the reward line.
    void payReward();

private:
    engine::Routine RequestLoading();

    FullScreenTexts texts_;
};

} // namespace game
