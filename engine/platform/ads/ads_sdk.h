#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/ads/ad_network.h"

namespace engine {
class Runtime;
class AppStateNotifier;
} // namespace engine

namespace engine::ads {

// What the SDK reports when it has finished initialising: per mediation adapter class name its
// state, in the order the adapters were started.
class InitializationStatus {
public:
    explicit InitializationStatus(std::vector<std::pair<std::string, AdapterStatus>> adapters)
        : adapters_(std::move(adapters)) {}
    const std::vector<std::pair<std::string, AdapterStatus>>& adapterStatusMap() const { return adapters_; }

private:
    std::vector<std::pair<std::string, AdapterStatus>> adapters_;
};

// The mediation adapter of the second ad network: it needs the user's consent and its own start.
class PartnerMediation {
public:
    void setUserConsent(bool consent) { consent_ = consent; }
    bool hasUserConsent() const { return consent_; }
    void initialize() { initialized_ = true; }
    bool isInitialized() const { return initialized_; }

private:
    bool consent_ = false;
    bool initialized_ = false;
};

// The mobile ads SDK as the game sees it, one per runtime (`AdsSdk::of(runtime)`). Every event it
// raises reaches the game on the main thread: load results, closes and rewards at the start of a
// frame, and anything handed to `executeInUpdate` at the start of the next one.
class AdsSdk {
public:
    using WallClock = std::function<std::chrono::system_clock::time_point()>;
    using InitializationHandler = std::function<void(const InitializationStatus&)>;

    explicit AdsSdk(Runtime& runtime);
    ~AdsSdk();
    AdsSdk(const AdsSdk&) = delete;
    AdsSdk& operator=(const AdsSdk&) = delete;

    static AdsSdk& of(Runtime& runtime);

    AdNetwork& network() { return *network_; }
    std::weak_ptr<AdNetwork> networkHandle() const { return network_; }

    // Starts the SDK; `onComplete` runs once the network has answered with its adapter states.
    void initialize(InitializationHandler onComplete);
    bool isInitialized() const { return initialized_; }

    // Whether the app pauses on iOS while an ad is displayed; kept, with no effect on the desktop.
    void setIosAppPauseOnBackground(bool pause) { iosPause_ = pause; }
    bool iosAppPauseOnBackground() const { return iosPause_; }

    PartnerMediation& partnerMediation() { return mediation_; }

    // Runs `action` on the main thread during the next frame; callable from any thread.
    void executeInUpdate(std::function<void()> action);

    AppStateNotifier& appStateNotifier();
    bool internetReachable() const;

    // Local wall-clock time, which app-open ads expire by; tests set their own.
    std::chrono::system_clock::time_point now() const { return clock_(); }
    void setClock(WallClock clock) { clock_ = std::move(clock); }

private:
    Runtime& runtime_;
    std::shared_ptr<AdNetwork> network_;
    PartnerMediation mediation_;
    WallClock clock_;
    bool initialized_ = false;
    bool iosPause_ = false;
    int hook_ = 0;
};

} // namespace engine::ads
