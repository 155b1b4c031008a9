/*
 * Moves the player's settings between the preference store, the runtime's Settings object and the
 * engine services. Loading checks each stored value and falls back to its default; saving writes
 * the fields as they stand. Both then bump the version and call apply, which copies the values
 * into the audio, display, timing, render and input services. Code that changes a field has to
 * call save for the change to be stored and take effect.
 */
#include "game/state/settings.h"

#include <algorithm>
#include <charconv>
#include <span>

#include "engine/audio/audio_backend.h"
#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/platform/display_mode.h"
#include "engine/platform/render_settings.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/input.h"

namespace game {
namespace {

// Indexed by Settings::Action, so the order must match that enum. The names also form the
// preference keys.
constexpr const char* kActionNames[Settings::kActionCount] = {"Steer Left", "Steer Right", "Accelerate", "Brake",
                                                              "Horn", "Headlights", "Seat Belt"};
// Keys that keep their own work whatever the bindings say (menus, pause, the arrows' driving, the
// pad's buttons).
constexpr std::string_view kFixedKeys[] = {"left",  "right", "up",    "down",  "space", "escape", "return",
                                           "keypad enter", "f11", "pad a", "pad b", "pad x", "pad y"};

// "Seat Belt" becomes "settingsKeySeatBelt". Rewording an action's name therefore changes its key,
// and a binding stored under the old one is no longer found.
std::string keyOfAction(int action) {
    std::string key(kKeyPrefix);
    for (char c : std::string_view(kActionNames[action]))
        if (c != ' ') key += c;
    return key;
}

void reject(std::string_view key, std::string_view why, std::string_view kept) {
    engine::Console::log("Setting " + std::string(key) + ": the stored " + std::string(why) + "; keeping " +
                         std::string(kept));
}

// The stored whole number under `key` when it is one of `allowed` (or within low..high when
// `allowed` is empty), else `fallback` with a console line.
int readChoice(std::string_view key, int fallback, std::span<const int> allowed, int low = 0, int high = 0) {
    auto stored = engine::Prefs::valueText(key);
    // A setting that was never stored is normal, so the fallback is used without a console line.
    if (!stored) return fallback;
    // Read from the value's text, so a text or a real number is named as it is stored.
    int v = 0;
    auto [end, error] = std::from_chars(stored->data(), stored->data() + stored->size(), v);
    // The whole text must be consumed: "60x" parses as 60 but stops before the end and is refused,
    // as are empty text and numbers too large for an int.
    bool ok = error == std::errc() && end == stored->data() + stored->size() && (allowed.size() ? std::find(allowed.begin(), allowed.end(), v) != allowed.end()
                                              : v >= low && v <= high);
    if (ok) return v;
    std::string range;
    if (allowed.size()) {
        for (int a : allowed) range += (range.empty() ? "" : ", ") + std::to_string(a);
    } else {
        range = std::to_string(low) + " to " + std::to_string(high);
    }
    // With 7 stored for the detail level, the line reads "Setting settingsDetail: the stored value
    // 7 is not one of 0, 1, 2; keeping 2".
    reject(key, "value " + *stored + " is not one of " + range,
           std::to_string(fallback));
    return fallback;
}

bool fixedKey(std::string_view key) {
    return std::find(std::begin(kFixedKeys), std::end(kFixedKeys), key) != std::end(kFixedKeys);
}

} // namespace

Settings& Settings::of(engine::Runtime& runtime) { return runtime.service<Settings>(); }

const char* Settings::actionName(int action) {
    // The range check also covers kActionCount itself, which is an enum value but has no entry in
    // the table.
    return action >= 0 && action < kActionCount ? kActionNames[action] : "";
}

engine::Color Settings::cueColour(bool good) const {
    if (colourBlind) return good ? engine::Color{0.25f, 0.55f, 1, 1} : engine::Color{1, 0.55f, 0.1f, 1};
    return good ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1};
}

// The fixed keys need their own test because being a valid key name does not rule them out.
bool Settings::bindable(std::string_view key) { return engine::Input::isKeyName(key) && !fixedKey(key); }

void Settings::load(engine::Runtime& runtime) {
    Settings& s = of(runtime);
    // A fresh object supplies the fallbacks, so the member initialisers in the header are the one
    // place where defaults are set.
    const Settings defaults;
    s.soundVolume = readChoice(kSoundVolumeKey, defaults.soundVolume, {}, 0, 100);
    s.musicVolume = readChoice(kMusicVolumeKey, defaults.musicVolume, {}, 0, 100);
    // Switches are stored as integers, and listing both values makes a stored 2 an error instead
    // of a silent "on".
    constexpr std::array<int, 2> offOn{0, 1};
    s.fullscreen = readChoice(kFullscreenKey, defaults.fullscreen, offOn) != 0;
    s.detail = readChoice(kDetailKey, defaults.detail, kDetails);
    s.frameCap = readChoice(kFrameCapKey, defaults.frameCap, kFrameCaps);
    s.textSize = readChoice(kTextSizeKey, defaults.textSize, kTextSizes);
    s.renderScale = readChoice(kRenderScaleKey, defaults.renderScale, kRenderScales);
    s.colourBlind = readChoice(kColourBlindKey, defaults.colourBlind, offOn) != 0;
    for (int a = 0; a < kActionCount; ++a) {
        auto i = static_cast<size_t>(a);
        // Reset first, so an absent or refused binding ends at the default and not at whatever an
        // earlier load or a panel left there.
        s.keys[i] = defaults.keys[i];
        std::string key = keyOfAction(a);
        if (!engine::Prefs::hasKey(key)) continue;
        std::string stored = engine::Prefs::getString(key);
        if (bindable(stored)) s.keys[i] = stored;
        else reject(key, "key \"" + stored + "\" cannot be bound", "\"" + defaults.keys[i] + "\"");
    }
    // Two actions on one key: the later keeps its default, so every action still has a key.
    for (int a = 0; a < kActionCount; ++a) {
        auto i = static_cast<size_t>(a);
        // Compares with earlier actions only, so the first holder keeps the key. If Steer Left and
        // Horn are both stored as "g", Steer Left keeps it and Horn returns to "h".
        for (int b = 0; b < a; ++b)
            if (s.keys[static_cast<size_t>(b)] == s.keys[i]) {
                // Reported before the reset below, while the refused key is still in the field.
                reject(keyOfAction(a), "key \"" + s.keys[i] + "\" is already " + kActionNames[b] + "'s",
                       "\"" + defaults.keys[i] + "\"");
                s.keys[i] = defaults.keys[i];
                break;
            }
    }
    // Goes up on every load, even when the values come out the same, so followers should compare
    // for a difference from the version they last saw.
    ++s.version;
    apply(runtime);
}

// Writes every setting, including those still at their defaults. After one save, a default changed
// in the code no longer reaches that player, because the stored value takes precedence.
void Settings::save(engine::Runtime& runtime) {
    Settings& s = of(runtime);
    engine::Prefs::setInt(kSoundVolumeKey, s.soundVolume);
    engine::Prefs::setInt(kMusicVolumeKey, s.musicVolume);
    engine::Prefs::setInt(kFullscreenKey, s.fullscreen ? 1 : 0);
    engine::Prefs::setInt(kDetailKey, s.detail);
    engine::Prefs::setInt(kFrameCapKey, s.frameCap);
    engine::Prefs::setInt(kTextSizeKey, s.textSize);
    engine::Prefs::setInt(kRenderScaleKey, s.renderScale);
    engine::Prefs::setInt(kColourBlindKey, s.colourBlind ? 1 : 0);
    for (int a = 0; a < kActionCount; ++a) engine::Prefs::setString(keyOfAction(a), s.keys[static_cast<size_t>(a)]);
    ++s.version;
    apply(runtime);
}

// Only reads the settings and leaves the version alone, so it can be repeated without signalling a
// change.
void Settings::apply(engine::Runtime& runtime) {
    const Settings& s = of(runtime);
    auto& audio = runtime.service<engine::AudioSystem>();
    // The cast comes before the division: 70 gives 0.7, where integer division would turn
    // everything below 100 into 0.
    audio.soundVolume = static_cast<float>(s.soundVolume) / 100;
    audio.musicVolume = static_cast<float>(s.musicVolume) / 100;
    runtime.service<engine::DisplayMode>().fullscreen = s.fullscreen;
    runtime.time().setTargetFrameRate(s.frameCap);
    auto& render = runtime.service<engine::RenderSettings>();
    // Low keeps the headlights (spot lights shade first) and half the view; haze costs little
    // but only hides a far plane that is already drawn, so it goes with the distance.
    static constexpr float kDrawDistance[] = {0.5f, 0.75f, 1.0f};
    static constexpr int kLamps[] = {1, 2, 4};
    // `detail` is a plain int that code can set without passing load's check, so the clamp keeps
    // the index inside both three-entry tables; 5 is treated as 2.
    auto d = static_cast<size_t>(std::clamp(s.detail, 0, 2));
    render.drawDistance = kDrawDistance[d];
    render.lamps = kLamps[d];
    // Medium thus gives three quarters of the draw distance, two lamps and haze, while low gives
    // half, one lamp and no haze.
    render.haze = s.detail != kLow;
    render.textScale = static_cast<float>(s.textSize) / 100;
    // 80 becomes 0.8, and 0 stays 0, which keeps the automatic choice distinct from any real
    // scale.
    render.renderScale = static_cast<float>(s.renderScale) / 100;
    auto& input = engine::Input::of(runtime);
    // Just the four driving keys are passed on as axis pairs, with brake in the same position as
    // steer left. The horn, headlight and seat-belt bindings stay in `keys`.
    input.setAxisKeys("Horizontal", s.keys[kSteerLeft], s.keys[kSteerRight]);
    input.setAxisKeys("Vertical", s.keys[kBrake], s.keys[kAccelerate]);
}

} // namespace game
