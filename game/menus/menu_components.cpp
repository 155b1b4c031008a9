/*
 * Pairs each boot, loading and menu component type with a text name in the shared component
 * registry, in one call.
 */
#include "game/menus/menu_components.h"

#include "engine/core/reflect.h"
#include "game/menus/GarageScroller.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/Loading.h"
#include "game/menus/MainMenu.h"
#include "game/menus/ModeSelection.h"
#include "game/menus/charcterSelection.h"
#include "game/menus/optimization.h"
#include "game/menus/preloading.h"
#include "game/menus/unlockchar.h"

namespace game {

void registerMenuComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    // The string is independent of the C++ class name: renaming a class leaves its registered name
    // alone, while editing a string changes the name the type is found under.
    registry.add<Loading>("Loading");
    registry.add<preloading>("preloading");
    registry.add<optimization>("optimization");
    registry.add<MainMenu>("MainMenu");
    registry.add<ModeSelection>("ModeSelection");
    registry.add<LevelSelection>("LevelSelection");
    registry.add<charcterSelection>("charcterSelection");
    registry.add<unlockchar>("unlockchar");
    registry.add<GarageScroller>("GarageScroller");
}

} // namespace game
