/*
 * Enters the level components in the shared registry under fixed names, and ties checkGamePlay to
 * GamePlay. Scenes refer to these names, so changing one here without the scenes breaks the match.
 */
#include "game/level/level_components.h"

#include "engine/core/reflect.h"
#include "game/level/CounterthreeTwoOne.h"
#include "game/level/CutSceneController.h"
#include "game/level/GamePlay.h"
#include "game/level/LevelController.h"
#include "game/level/gameplay_checks.h"

namespace game {

void registerLevelComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    registry.add<GamePlay>("GamePlay");
    registry.setCheck<GamePlay>(checkGamePlay);
    registry.add<LevelController>("LevelController");
    registry.add<CounterthreeTwoOne>("CounterthreeTwoOne");
    registry.add<CutSceneController>("CutSceneController");
}

} // namespace game
