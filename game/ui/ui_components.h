#pragma once

namespace game {

// Registers the motion presets, the text and fill effects, the timed unlock and the
// cross-promotion card under their scene names.
void registerUiMotionComponents();

} // namespace game
