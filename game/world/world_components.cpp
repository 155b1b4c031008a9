#include "game/world/world_components.h"

#include "engine/core/reflect.h"
#include "game/world/PlayerController.h"

namespace game {

void registerWorldComponents() { engine::ComponentRegistry::instance().add<PlayerController>("PlayerController"); }

} // namespace game
