#pragma once

namespace engine {
class Runtime;
}

namespace coachline {

// What a player at the desktop does to the full-screen ads drawn over the game: a click on the
// close button (or Escape) closes the ad in front, a rewarded ad pays once its countdown has run
// out, and while an ad covers the screen no button of the game below can be pressed.
// Runs once a frame, after the game's frame has published that frame's input.
void handleAdInput(engine::Runtime& runtime);

} // namespace coachline
