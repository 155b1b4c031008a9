/*
 * Keeps a label in step with the stored balance by comparing a change counter every frame and
 * reading the store just when the counter has moved.
 */
#include "game/state/ShowCoins.h"

#include <string>

#include "engine/ui/text.h"
#include "game/state/coins.h"
#include "game/state/constant.h"

namespace game {

void ShowCoins::onEnable() { showCoins(); }

void ShowCoins::update() {
    if (shownChanges_ != storedCoinsChanges()) showCoins();
}

void ShowCoins::showCoins() {
    // Noted even without a label, so update does not call again every frame.
    shownChanges_ = storedCoinsChanges();
    if (coinsTxt) coinsTxt->setText(std::to_string(constant::getPrefValue(constant::coins)));
}

void ShowCoins::reflect(engine::Reflector<ShowCoins>& r) {
    r.field("coinsTxt", &ShowCoins::coinsTxt).method("showCoins", &ShowCoins::showCoins);
}

} // namespace game
