#include "game/ui/DailyBonus.h"

#include "engine/core/game_object.h"
#include "engine/prefs/prefs.h"
#include "game/state/ShowCoins.h"
#include "game/state/coins.h"
#include "game/state/constant.h"
#include "game/state/soundManager.h"
#include "game/ui/TimedUnlock.h"

namespace game {

void DailyBonus::Collect() {
    playSound(&soundManager::click);
    changeStoredCoins(coins);
    if (coinsLabel) coinsLabel->showCoins();
    if (!timer) return;
    // A fresh target: the timer's display is shown anew (also when collected while its pop-up was
    // still up) and counts down to the next bonus.
    engine::Prefs::deleteKey(timer->timePrefString);
    engine::Prefs::deleteKey(timer->unlockPrefString);
    if (engine::GameObject* display = timer->gameObject().parentObject()) {
        display->setActive(false);
        display->setActive(true);
    }
}

void DailyBonus::reflect(engine::Reflector<DailyBonus>& r) {
    r.field("coins", &DailyBonus::coins).field("timer", &DailyBonus::timer).field("coinsLabel", &DailyBonus::coinsLabel).method("Collect", &DailyBonus::Collect);
}

} // namespace game
