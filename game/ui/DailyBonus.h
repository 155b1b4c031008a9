#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace game {

class ShowCoins;
class TimedUnlock;

// A bonus of coins behind a timed unlock: collecting it pays `coins` and starts the wait again,
// so the button is held back until the next one is due.
class DailyBonus : public engine::Component {
public:
    int coins = 100;
    engine::Ref<TimedUnlock> timer;
    // The coin counter shown beside it, refreshed when the bonus is paid.
    engine::Ref<ShowCoins> coinsLabel;

    // Bound to the button the timer holds back.
    void Collect();

    static void reflect(engine::Reflector<DailyBonus>& r);
};

} // namespace game
