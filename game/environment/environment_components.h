#pragma once

namespace game {

// Registers AutoTyping and EnvirnmentController under their scene names.
void registerEnvironmentComponents();

} // namespace game
