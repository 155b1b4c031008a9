#pragma once

namespace game {

// Registers GamePlay, LevelController and CounterthreeTwoOne under their scene names, and
// GamePlay's scene check.
void registerLevelComponents();

} // namespace game
