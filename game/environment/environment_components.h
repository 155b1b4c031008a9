#pragma once

namespace game {

// Registers the environment's components (sky, materials, fuel bar, delayed switching, subtitle
// track) under their scene names.
void registerEnvironmentComponents();

} // namespace game
