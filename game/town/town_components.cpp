/*
 * Makes TownBuilder known to the engine's component registry through one explicit call.
 */
#include "game/town/town_components.h"

#include "engine/core/reflect.h"
#include "game/town/TownBuilder.h"

namespace game {

void registerTownComponents() { engine::ComponentRegistry::instance().add<TownBuilder>("TownBuilder"); }

} // namespace game
