#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine {
class Runtime;
}

namespace game {

// The player's settings: kept in the preference store under keys of their own (each starts with
// "settings", which no progress key does) and applied to the run as soon as they change.
// `Settings::of(runtime)` holds the values in force; panels change the fields, then call `save`.
struct Settings {
    // Detail levels, lowest first: what a slow machine gives up.
    enum Detail { kLow = 0, kMedium = 1, kHigh = 2 };
    // The driving keys a player can move; the arrows, Space and Escape always work as well.
    enum Action { kSteerLeft, kSteerRight, kAccelerate, kBrake, kHorn, kHeadlights, kSeatBelt, kActionCount };
    // The values of each choice, in the order the settings panel steps through them: a stored value
    // outside its list is refused when read.
    static constexpr std::array<int, 3> kDetails{kLow, kMedium, kHigh};
    static constexpr std::array<int, 3> kFrameCaps{30, 60, 0};
    static constexpr std::array<int, 3> kTextSizes{100, 115, 130};
    static constexpr std::array<int, 4> kRenderScales{0, 100, 80, 60};

    int soundVolume = 100; // percent
    int musicVolume = 100;
    bool fullscreen = false;
    int detail = kHigh;
    int frameCap = 60;     // frames a second; 0 leaves the pace to the display
    int textSize = 100;    // percent
    int renderScale = 0;   // percent of the screen's resolution the 3D view is drawn at; 0: automatic
    bool colourBlind = false;
    std::array<std::string, kActionCount> keys{"a", "d", "w", "s", "h", "l", "b"};
    // Bumped by every change, so components that follow a setting see it without a callback.
    int version = 0;

    static Settings& of(engine::Runtime& runtime);

    // Reads every stored setting into the runtime's and applies them. A stored value that is not
    // one the setting can take is reported on the console and the default kept (the store is left
    // as it is, so nothing is lost by reading it).
    static void load(engine::Runtime& runtime);
    // Stores the runtime's settings and applies them.
    static void save(engine::Runtime& runtime);
    // Pushes the values into the audio, input, frame rate, display and renderer services.
    static void apply(engine::Runtime& runtime);

    // The colour of a good (green) or bad (red) cue, blue and orange in the colour-blind mode:
    // a pair that reads apart with every common kind of colour blindness.
    engine::Color cueColour(bool good) const;

    static const char* actionName(int action);
    // Whether a key can drive an action: a key a keyboard sends, and none of the fixed ones.
    static bool bindable(std::string_view key);
};

// The keys the settings are stored under.
inline constexpr std::string_view kSoundVolumeKey = "settingsSoundVolume";
inline constexpr std::string_view kMusicVolumeKey = "settingsMusicVolume";
inline constexpr std::string_view kFullscreenKey = "settingsFullscreen";
inline constexpr std::string_view kDetailKey = "settingsDetail";
inline constexpr std::string_view kFrameCapKey = "settingsFrameCap";
inline constexpr std::string_view kTextSizeKey = "settingsTextSize";
inline constexpr std::string_view kColourBlindKey = "settingsColourBlind";
inline constexpr std::string_view kRenderScaleKey = "settingsRenderScale";
// Followed by the action's name without spaces: "settingsKeySteerLeft".
inline constexpr std::string_view kKeyPrefix = "settingsKey";

} // namespace game
