/*
 * Walks a list of unit ids until one loads, for whichever ad format the subclass implements.
 * Inilization loads the first id; a failure goes through retryAfterFailure and RequestLoading to
 * the next, and loadFirst begins again after a close. The ids, index and loaded flag sit in the
 * subclass and are reached through the virtual accessors.
 */
#include "game/ads/FullScreenUnit.h"

#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/ads/ads_sdk.h"
#include "game/ads/ad_unit_list.h"

namespace game {

void FullScreenUnit::Inilization(bool isInilization, bool istestMode) {
    if (!hasUnitIds(unitIds(), texts_.controller)) return;
    isInilized = isInilization;
    isTestMode = istestMode;
    unitIndex() = 0;
    load(unitIds().front());
}

engine::ads::AdsSdk& FullScreenUnit::sdk() { return engine::ads::AdsSdk::of(gameObject().runtime()); }

engine::ads::AdRequest FullScreenUnit::getRequest() const { return engine::ads::AdRequestBuilder().build(); }

bool FullScreenUnit::isInternetIsAvailable() { return sdk().internetReachable(); }

bool FullScreenUnit::isLoaded() {
    if (!isInilized) return false;
    if (loadedFlag()) return true;
    // With three ids the third failure leaves the index at 3, so this query starts a new round at
    // 0 and still answers false, as that load has yet to finish.
    if (unitIndex() >= static_cast<int>(unitIds().size())) {
        unitIndex() = 0;
        loadedFlag() = false;
        load(unitIds().front());
    }
    return false;
}

void FullScreenUnit::retryAfterFailure(const engine::ads::AdError& error, bool clearsLoaded) {
    engine::Ref<FullScreenUnit> self(this);
    sdk().executeInUpdate([self, clearsLoaded, text = error.text()] {
        if (!self) return;
        if (clearsLoaded) self->loadedFlag() = false;
        engine::Console::log(self->texts_.failed + text);
        self->startRoutine(self->RequestLoading());
    });
}

engine::Routine FullScreenUnit::RequestLoading() {
    co_await engine::waitReal(retryWait());
    int& index = unitIndex();
    // Advanced even when no load follows, so that the index can reach the list size that isLoaded
    // tests.
    ++index;
    engine::Console::log(texts_.retry + std::to_string(index));
    if (retryLoads() && isInternetIsAvailable() && index < static_cast<int>(unitIds().size()))
        load(unitIds()[static_cast<size_t>(index)]);
}

void FullScreenUnit::loadFirst() {
    unitIndex() = 0;
    loadedFlag() = false;
    load(unitIds().front());
}

void FullScreenUnit::payReward() {
    if (auto callback = std::move(callbackaction)) {
        // Cleared before the call, so an action stored from inside the callback is not wiped
        // afterwards.
        callbackaction = nullptr;
        callback();
    }
    if (texts_.rewarded) engine::Console::log(texts_.rewarded);
}

void FullScreenUnit::onDestroy() { destroyAd(); }

} // namespace game
