#pragma once

namespace game {

// Registers TownBuilder under that name for scene files.
void registerTownComponents();

} // namespace game
