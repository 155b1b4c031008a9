#pragma once

namespace game {

// Registers GameManager, soundManager and ShowCoins under their scene names.
void registerStateComponents();

} // namespace game
