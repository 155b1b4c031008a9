#pragma once

namespace game {

// Registers the vehicle and world trigger components under their scene names, and the scene registry
// GameManager, whose fields name components of this layer and the ones below it.
void registerWorldComponents();

} // namespace game
