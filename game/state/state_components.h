#pragma once

namespace game {

// Registers soundManager and ShowCoins under their scene names (the registry GameManager is
// registered with the world's components, the lowest layer that sees every type it names).
void registerStateComponents();

} // namespace game
