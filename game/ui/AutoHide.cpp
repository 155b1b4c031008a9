/*
 * Each enabling starts a routine that waits, then deactivates the whole object rather than just
 * this component.
 */
#include "game/ui/AutoHide.h"

#include "engine/core/game_object.h"

namespace game {

void AutoHide::onEnable() { startRoutine(hideLater()); }

engine::Routine AutoHide::hideLater() {
    co_await engine::waitReal(delay);
    gameObject().setActive(false);
}

void AutoHide::reflect(engine::Reflector<AutoHide>& r) { r.field("delay", &AutoHide::delay); }

} // namespace game
