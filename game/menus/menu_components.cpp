#include "game/menus/menu_components.h"

#include "engine/core/reflect.h"
#include "game/menus/Loading.h"

namespace game {

void registerMenuComponents() { engine::ComponentRegistry::instance().add<Loading>("Loading"); }

} // namespace game
