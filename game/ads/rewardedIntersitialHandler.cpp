/*
 * Runs one offer at a time on a panel: onEnable resets the count and the declined flag,
 * ShowRewardedIntersitital stores the offer and starts the countdown, and accepting, declining or
 * leaving the scene switches the panel off. The accept button and the end of the countdown go
 * through the same method, so both obey the declined flag. onDisable drops the callback and the
 * scene serial, so neither reaches the next offer.
 */
#include "game/ads/rewardedIntersitialHandler.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "game/ads/adsManager.h"

namespace game {

namespace {
// Rounds to the nearest whole number, so 5.0f reads "5", where std::to_string on the float itself
// would give "5.000000".
std::string wholeSeconds(float seconds) { return std::to_string(static_cast<long>(std::lround(seconds))); }
} // namespace

void rewardedIntersitialHandler::onEnable() {
    timecounter = 5;
    if (countertxt) countertxt->setText(wholeSeconds(timecounter));
    nothankspressed = false;
}

void rewardedIntersitialHandler::onDisable() {
    callback = nullptr;
    openedFor_ = 0;
}

void rewardedIntersitialHandler::update() {
    // The panel survives scene loads with the facade; an offer made for a level must not turn
    // into an ad over the menu the player went back to.
    if (openedFor_ && !gameObject().runtime().sceneLoaded(openedFor_)) {
        gameObject().setActive(false);
    }
}

// The count is not reset here: a second request made at 3 replaces the reward and callback but
// goes on counting from 3.
void rewardedIntersitialHandler::ShowRewardedIntersitital(std::function<void()> rewardCallback,
                                                          const std::string& rewardTxt, bool isIntersitialshow) {
    if (giventxt) giventxt->setText(rewardTxt);
    callback = std::move(rewardCallback);
    isShowIntersitial = isIntersitialshow;
    openedFor_ = gameObject().runtime().activeScene().serial();
    // a second request while counting must not run two countdowns at once
    stopRoutine(countdown_);
    countdown_ = startRoutine(TimeCounter());
}

void rewardedIntersitialHandler::showCount() {
    if (countertxt) countertxt->setText("Ads Starting in " + wholeSeconds(timecounter) + " sec");
}

// Shows 5, 4, 3, 2, 1 with a second of real time after each, then accepts on the player's behalf
// when the count reaches 0.
engine::Routine rewardedIntersitialHandler::TimeCounter() {
    while (timecounter > 0) {
        showCount();
        co_await engine::waitReal(1);
        timecounter -= 1;
    }
    yesButtonpressed();
}

void rewardedIntersitialHandler::yesButtonpressed() {
    if (nothankspressed) return;
    // The callback is handed over before the panel is switched off, because onDisable clears it.
    if (adsManager::instance) adsManager::instance->ShowRewardedIntersitital(callback);
    gameObject().setActive(false);
}

void rewardedIntersitialHandler::noThankspressed() {
    nothankspressed = true;
    if (isShowIntersitial && adsManager::instance) adsManager::instance->ShowIntersitial();
    gameObject().setActive(false);
}

void rewardedIntersitialHandler::reflect(engine::Reflector<rewardedIntersitialHandler>& r) {
    r.field("giventxt", &rewardedIntersitialHandler::giventxt)
        .field("countertxt", &rewardedIntersitialHandler::countertxt)
        .method("yesButtonpressed", &rewardedIntersitialHandler::yesButtonpressed)
        .method("noThankspressed", &rewardedIntersitialHandler::noThankspressed);
}

} // namespace game
