/*
 * Ties the ad network to one runtime: a frame-start hook delivers the network's due answers, and
 * the SDK object itself lives as a service of that runtime, created on first use.
 */
#include "engine/platform/ads/ads_sdk.h"

#include "engine/core/runtime.h"
#include "engine/platform/app_state_notifier.h"
#include "engine/platform/network_reachability.h"

namespace engine::ads {

AdsSdk::AdsSdk(Runtime& runtime)
    : runtime_(runtime),
      network_(std::make_shared<AdNetwork>([&runtime] { return runtime.time().realtimeSinceStartup(); },
                                           [this] { return internetReachable(); })),
      clock_([] { return std::chrono::system_clock::now(); }) {
    hook_ = runtime_.addFrameStartHook([network = network_] { network->deliverDue(); });
}

// The hook holds its own share of the network, so without removal it would go on delivering.
AdsSdk::~AdsSdk() { runtime_.removeHook(hook_); }

AdsSdk& AdsSdk::of(Runtime& runtime) {
    if (auto* sdk = runtime.findService<AdsSdk>()) return *sdk;
    auto sdk = std::make_shared<AdsSdk>(runtime);
    runtime.setService(sdk);
    return *sdk;
}

void AdsSdk::initialize(InitializationHandler onComplete) {
    network_->schedule(network_->initializationLatency(), [this, onComplete = std::move(onComplete)] {
        // Set first so the handler already sees isInitialized() as true; adapter states are read
        // now, not at the initialize() call.
        initialized_ = true;
        if (onComplete) onComplete(InitializationStatus(network_->adapterStatuses()));
    });
}

void AdsSdk::executeInUpdate(std::function<void()> action) { runtime_.post(std::move(action)); }

AppStateNotifier& AdsSdk::appStateNotifier() { return runtime_.service<AppStateNotifier>(); }

bool AdsSdk::internetReachable() const {
    if (auto* r = runtime_.findService<NetworkReachability>()) return r->reachable();
    // Without a reachability service the connection counts as up.
    return true;
}

} // namespace engine::ads
