#pragma once

namespace engine {

// How the app's screen is shown, as the player asked for it (`runtime.service<DisplayMode>()`).
// Game code sets it; the desktop app applies it to its window, and a phone build ignores it.
class DisplayMode {
public:
    bool fullscreen = false;
};

} // namespace engine
