#pragma once

namespace game {

// Registers GamePlay, LevelController and CounterthreeTwoOne under their scene names.
void registerLevelComponents();

} // namespace game
