#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/ads/ad_types.h"

namespace engine::ads {

class FullScreenAd;
class BannerView;

enum class AdapterState { NotReady = 0, Ready = 1 };

struct AdapterStatus {
    AdapterState state = AdapterState::Ready;
    std::string description;
};

// The ad network the SDK layer talks to, simulated: per unit id a fill result and a load latency in
// real time, and a record of what is on screen for the renderer, tests and scripts. Everything it
// reports is raised on the main thread at the start of a frame, once its time has come; what the
// player does (close an ad, watch it to the end, come back from a banner) is raised at once.
class AdNetwork {
public:
    struct UnitBehaviour {
        bool fills = true;
        AdError error{3, "No fill."};
        double latency = 0.5; // seconds of real time
    };
    struct LoadRecord {
        AdFormat format;
        std::string unitId;
        double realTime;
    };
    struct ShownAd {
        AdFormat format;
        std::string unitId;
        bool rewardEarned = false;
    };
    struct ShownBanner {
        std::string unitId;
        AdSize size;
        AdPosition position;
    };

    AdNetwork(std::function<double()> realClock, std::function<bool()> reachable);

    // ---- how units answer
    // Units with no behaviour of their own use the default: a fill after half a second. An empty
    // unit id is an invalid request; with no connection every load fails with a network error.
    void setDefaultBehaviour(UnitBehaviour behaviour) { default_ = std::move(behaviour); }
    void setUnitBehaviour(const std::string& unitId, UnitBehaviour behaviour);
    void setUnitFails(const std::string& unitId, std::string message, double latency = 0.5);
    UnitBehaviour behaviourFor(const std::string& unitId) const;

    // Adapter states reported when the SDK finishes initialising, in order, and how long that takes.
    void setAdapterStatuses(std::vector<std::pair<std::string, AdapterStatus>> statuses) { adapters_ = std::move(statuses); }
    const std::vector<std::pair<std::string, AdapterStatus>>& adapterStatuses() const { return adapters_; }
    void setInitializationLatency(double seconds) { initLatency_ = seconds; }
    double initializationLatency() const { return initLatency_; }

    // ---- what was asked for
    const std::vector<LoadRecord>& loadRequests() const { return loads_; }
    std::vector<std::string> requestedUnits() const;

    // ---- what is on screen
    // The full-screen ad in front, if any (ads shown over another stack up).
    std::optional<ShownAd> fullScreenAd() const;
    // Loaded, visible banners in the order they were created.
    std::vector<ShownBanner> banners() const;
    // Where they are, into `out` (its storage kept): what the renderer asks every frame.
    struct BannerPlace {
        AdSize size;
        AdPosition position;
    };
    void bannerPlaces(std::vector<BannerPlace>& out) const;
    std::optional<ShownBanner> bannerAt(AdPosition position) const;

    // ---- what the player does (also tests and the automation driver)
    // Closes the full-screen ad in front; false when none is on screen.
    bool close();
    // Watches the rewarded ad in front to its end, which earns the reward; it stays on screen until
    // closed. False when no rewarded ad is in front or it has already paid.
    bool watchToEnd();
    // Comes back from the click-through of the banner at `position`, which closes it.
    bool closeBanner(AdPosition position);
    // Some networks deliver the reward only after the ad has closed.
    void setRewardAfterClose(bool after) { rewardAfterClose_ = after; }
    // The next show request fails to present with this message.
    void failNextPresentation(std::string message) { presentFailure_ = std::move(message); }

    // ---- used by the SDK layer
    void requestFill(AdFormat format, const std::string& unitId, std::function<void(const AdError*)> done);
    void schedule(double delay, std::function<void()> action);
    void present(const std::shared_ptr<FullScreenAd>& ad);
    void removeFromScreen(const FullScreenAd& ad);
    void addBanner(const std::shared_ptr<BannerView>& banner);
    void deliverDue();
    double now() const { return realClock_(); }
    bool reachable() const { return reachable_(); }

private:
    struct Pending {
        double due;
        uint64_t order;
        std::function<void()> action;
    };

    std::shared_ptr<FullScreenAd> front() const;

    std::function<double()> realClock_;
    std::function<bool()> reachable_;
    UnitBehaviour default_;
    std::map<std::string, UnitBehaviour> units_;
    std::vector<std::pair<std::string, AdapterStatus>> adapters_;
    double initLatency_ = 0.2;
    std::vector<LoadRecord> loads_;
    std::vector<Pending> pending_;
    uint64_t nextOrder_ = 0;
    std::vector<std::weak_ptr<FullScreenAd>> screen_; // back to front
    std::vector<std::weak_ptr<BannerView>> banners_;
    bool rewardAfterClose_ = false;
    std::optional<std::string> presentFailure_;
};

} // namespace engine::ads
