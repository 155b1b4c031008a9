#include "game/menus/menu_components.h"

#include "engine/core/reflect.h"
#include "game/menus/Loading.h"
#include "game/menus/optimization.h"
#include "game/menus/preloading.h"

namespace game {

void registerMenuComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    registry.add<Loading>("Loading");
    registry.add<preloading>("preloading");
    registry.add<optimization>("optimization");
}

} // namespace game
