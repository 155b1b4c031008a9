#pragma once

namespace game {

// Registers the vehicle and world trigger components under their scene names.
void registerWorldComponents();

} // namespace game
