/*
 * Starts the ads SDK, then the ad controllers, and forwards the game's show and hide requests to
 * them. The path is awake, which settles which manager stays, then start, the SDK's completion
 * callback and a hop into the update loop, where InilizationComplete sets up partner mediation
 * first and the controllers after it. Controllers reach back through the static instance to raise
 * and lower the shown flags. A request whose controller reference is empty does nothing, except
 * that the interstitial callback still runs.
 */
#include "game/ads/adsManager.h"

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/platform/ads/ads_sdk.h"
#include "game/ads/AppOpen.h"
#include "game/ads/Bannerads.h"
#include "game/ads/Intersitialads.h"
#include "game/ads/MediumBanner.h"
#include "game/ads/RewardedIntersitial.h"
#include "game/ads/Rewardedads.h"
#include "game/ads/rewardedIntersitialHandler.h"

namespace game {

engine::Ref<adsManager> adsManager::instance;

namespace {
// Started only when present and active at the moment the SDK is ready.
template <class T>
void startController(engine::Ref<T>& controller, bool testMode) {
    // A banner or full-screen controller skipped here does not get isInilized set, so its show
    // requests return early.
    if (controller && controller->gameObject().activeInHierarchy()) controller->Inilization(true, testMode);
}
} // namespace

void adsManager::awake() {
    // The later steps test this flag, so awake has to run before onEnable and start.
    duplicate_ = !engine::keepFirstInstance(*this, instance);
}

void adsManager::onEnable() {
    if (duplicate_) return;
    // ShowRewardedIntersitital switches this object on again when it is needed.
    if (rewardedinterhandler) rewardedinterhandler->gameObject().setActive(false);
    blackscreenActive(false);
}

void adsManager::start() {
    // A duplicate must not initialize the SDK a second time.
    if (duplicate_) return;
    auto& sdk = engine::ads::AdsSdk::of(gameObject().runtime());
    sdk.setIosAppPauseOnBackground(true);
    engine::Ref<adsManager> self(this);
    sdk.initialize([self](const engine::ads::InitializationStatus& status) {
        if (self) self->handleInilizationComplete(status);
    });
}

void adsManager::handleInilizationComplete(const engine::ads::InitializationStatus& status) {
    for (auto& [name, adapter] : status.adapterStatusMap()) {
        // Only logged: an adapter that is not ready does not hold back the controllers.
        if (adapter.state == engine::ads::AdapterState::NotReady) engine::Console::log("Adapter: " + name + " not ready.");
        else if (adapter.state == engine::ads::AdapterState::Ready) engine::Console::log("Adapter: " + name + " is initialized.");
    }
    engine::Ref<adsManager> self(this);
    // Starting the controllers is posted to the update loop instead of running inside the SDK's
    // callback.
    engine::ads::AdsSdk::of(gameObject().runtime()).executeInUpdate([self] {
        if (self) self->InilizationComplete();
    });
}

void adsManager::InilizationComplete() {
    auto& mediation = engine::ads::AdsSdk::of(gameObject().runtime()).partnerMediation();
    // Consent goes in before initialize, so the partner starts with it set, and both precede the
    // first ad requests below.
    mediation.setUserConsent(true);
    mediation.initialize();
    startController(reward, isTestMode);
    startController(inter, isTestMode);
    startController(banner, isTestMode);
    startController(mediumBanner, isTestMode);
    startController(rewardedintersitial, isTestMode);
    startController(appOpen, isTestMode);
}

void adsManager::ShowIntersitial() {
    // The check also restarts loading when every id has failed, so a refused show can bring an ad
    // for a later one.
    if (!IsIntersitialLoaded()) return;
    blackscreenActive(false);
    inter->ShowInterstitial();
}

void adsManager::ShowIntersitial(std::function<void()> callback) {
    if (!IsIntersitialLoaded()) {
        // The caller's flow goes on at once without an ad; with one, the callback runs when the ad
        // closes.
        if (callback) callback();
        return;
    }
    blackscreenActive(false);
    inter->ShowInterstitial(std::move(callback));
}

void adsManager::ShowRewarded(std::function<void()> callback) {
    if (reward) reward->ShowRewardedAd(std::move(callback));
}

void adsManager::ShowRewardedIntersitital(std::function<void()> callback) {
    if (rewardedintersitial) rewardedintersitial->ShowRewardedIntersitialAd(std::move(callback));
}

void adsManager::ShowRewardedIntersitital(std::function<void()> callback, const std::string& rewardTxt,
                                          bool isIntersitialshow) {
    if (!rewardedinterhandler) return;
    // onEnable left this object inactive, so it is switched on before the call.
    rewardedinterhandler->gameObject().setActive(true);
    rewardedinterhandler->ShowRewardedIntersitital(std::move(callback), rewardTxt, isIntersitialshow);
}

void adsManager::ShowBanner(engine::ads::AdSize size, engine::ads::AdPosition postion) {
    if (banner) banner->ShowBanner(size, postion);
}

void adsManager::HideBanner() {
    if (banner) banner->HideBanner();
}

void adsManager::ShowMediumBanner(engine::ads::AdSize size, engine::ads::AdPosition postion) {
    if (mediumBanner) mediumBanner->ShowBanner(size, postion);
}

void adsManager::HideMediumBanner() {
    if (mediumBanner) mediumBanner->HideBanner();
}

// The null test comes first, and the answer is false until the controller has been initialized.
bool adsManager::IsIntersitialLoaded() { return inter && inter->isIntersitialLoaded(); }

bool adsManager::IsRewardedLoaded() { return reward && reward->isRewardedLoaded(); }

bool adsManager::isRewardedIntersitialLoaded() {
    return rewardedintersitial && rewardedintersitial->isRewardedintersitialLoaded();
}

void adsManager::blackscreenActive(bool) {
    // the overlay is never shown: every call hides it
    if (blckscreen) blckscreen->setActive(false);
}

void adsManager::reflect(engine::Reflector<adsManager>& r) {
    r.field("isTestMode", &adsManager::isTestMode)
        .field("inter", &adsManager::inter)
        .field("reward", &adsManager::reward)
        .field("banner", &adsManager::banner)
        .field("mediumBanner", &adsManager::mediumBanner)
        .field("rewardedintersitial", &adsManager::rewardedintersitial)
        .field("appOpen", &adsManager::appOpen)
        .field("rewardedinterhandler", &adsManager::rewardedinterhandler)
        .field("blckscreen", &adsManager::blckscreen)
        .field("androidAppID", &adsManager::androidAppID)
        .method("ShowIntersitial", static_cast<void (adsManager::*)()>(&adsManager::ShowIntersitial))
        .method("HideBanner", &adsManager::HideBanner)
        .method("HideMediumBanner", &adsManager::HideMediumBanner)
        .method("blackscreenActive", &adsManager::blackscreenActive);
}

} // namespace game
