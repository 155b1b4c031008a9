/*
 * Reads the stored progress of one mode on enable, writes it as a percentage and animates the bar
 * up to the same share. The text shows the final value at once; only the bar moves.
 */
#include "game/ui/Percentagebar.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/tween/ui_tweens.h"
#include "game/state/constant.h"

namespace game {

namespace {
// How long the bar takes to fill, seconds.
constexpr float kFillTime = 0.8f;
} // namespace

void Percentagebar::onEnable() {
    const int reached = constant::getPrefValue(constant::unlockLevel, modenumber);
    tempfillbar = static_cast<float>(reached) / static_cast<float>(constant::totallevel);
    // The cast cuts the fraction off rather than rounding: a share of 0.667 shows 66%.
    if (perTxt) perTxt->setText(std::to_string(static_cast<int>(tempfillbar * 100)) + "%");
    if (!fillbar) return;
    fillbar->setFillAmount(tempfillbar);
    fillbar->setFillAmount(0);
    engine::tweenFillAmount(engine::installTweens(gameObject().runtime()), *fillbar, tempfillbar, kFillTime);
}

void Percentagebar::reflect(engine::Reflector<Percentagebar>& r) {
    r.field("perTxt", &Percentagebar::perTxt)
        .field("fillbar", &Percentagebar::fillbar)
        .field("tempfillbar", &Percentagebar::tempfillbar)
        .field("modenumber", &Percentagebar::modenumber);
}

} // namespace game
