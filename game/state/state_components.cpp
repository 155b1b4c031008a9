/*
 * Ties two component types to registry names, so it must run before anything looks them up by
 * name.
 */
#include "game/state/state_components.h"

#include "engine/core/reflect.h"
#include "game/state/ShowCoins.h"
#include "game/state/soundManager.h"

namespace game {

void registerStateComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    registry.add<soundManager>("soundManager");
    registry.add<ShowCoins>("ShowCoins");
}

} // namespace game
