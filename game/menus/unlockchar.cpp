/*
 * Sets up a bus panel on every enable: the panel's bus and colour go into the play state, one
 * routine per bar starts its fill, and the stored unlock value picks the face.
 */
#include "game/menus/unlockchar.h"

#include "engine/tween/tween_scheduler.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/image.h"
#include "game/state/constant.h"

namespace game {

void Specifiation::reflect(engine::RecordReflector<Specifiation>& r) {
    r.member<&Specifiation::fillbar>("fillbar").member<&Specifiation::fillbarValue>("fillbarValue");
}

void unlockchar::onEnable() {
    constant::selectedtexurecolor = ColorID;
    constant::currentPlayer = charID;
    for (size_t i = 0; i < specifation.size(); ++i) startRoutine(fillBar(i));
    // The bus number is part of the key, so bus 2 reads "unlockCharcter2"; a missing key reads 0
    // and counts as locked.
    const bool owned = constant::getPrefValue(constant::unlockCharcter, charID) == 1;
    if (owned) constant::currentPlayer = charID;
    if (unlockpanel) unlockpanel->setActive(owned);
    if (lockedpanel) lockedpanel->setActive(!owned);
}

engine::Routine unlockchar::fillBar(size_t index) {
    // A copy, so the routine keeps its own bar and does not rely on the vector's storage.
    const Specifiation bar = specifation[index];
    if (engine::Image* image = bar.fillbar.get()) {
        // A tween left from an earlier showing would keep writing the fill, so it ends before the
        // bar is emptied.
        engine::tweens().kill(*image);
        image->setFillAmount(0);
        engine::tweenFillAmount(engine::tweens(), *image, bar.fillbarValue, kBarFillSeconds);
    }
    co_await engine::waitReal(kBarPauseSeconds);
}

void unlockchar::reflect(engine::Reflector<unlockchar>& r) {
    r.field("ColorID", &unlockchar::ColorID)
        .field("charID", &unlockchar::charID)
        .field("unlockpanel", &unlockchar::unlockpanel)
        .field("lockedpanel", &unlockchar::lockedpanel)
        .field("specifation", &unlockchar::specifation);
}

} // namespace game
