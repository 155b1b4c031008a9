#pragma once

namespace engine {

// Registers "Animator" and the "controller" asset loader.
void registerAnimComponents();

} // namespace engine
