/*
 * Shows either the open or the locked panel of one mode from a stored value, and lets a rewarded
 * ad change that value.
 */
#include "game/menus/ModeSelection.h"

#include "game/menus/rewarded_pattern.h"
#include "game/state/constant.h"

namespace game {

void ModeSelection::onEnable() { refresh(); }

void ModeSelection::refresh() {
    // Only a stored 1 opens the mode; the two panels are always set to opposite states.
    const bool open = constant::getPrefValue(constant::Mode, 1) == 1;
    if (unlockedpanel) unlockedpanel->setActive(open);
    if (lockedpanel) lockedpanel->setActive(!open);
}

void ModeSelection::watchadstounlock() {
    engine::Ref<ModeSelection> self(this);
    showRewardedPattern([self] {
        if (self) self->onRewardedComplete();
    });
}

void ModeSelection::onRewardedComplete() {
    // Written first, since `refresh` decides from the stored value and not from an argument.
    constant::setPrefValue(constant::Mode, 1, 1);
    refresh();
}

void ModeSelection::reflect(engine::Reflector<ModeSelection>& r) {
    r.field("unlockedpanel", &ModeSelection::unlockedpanel)
        .field("lockedpanel", &ModeSelection::lockedpanel)
        .method("watchadstounlock", &ModeSelection::watchadstounlock)
        .method("onRewardedComplete", &ModeSelection::onRewardedComplete);
}

} // namespace game
