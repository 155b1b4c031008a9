/*
 * Follows the player's settings from a change to the store, to the running services and back. A
 * table pairs each change with the key and text it must store and with a check on the runtime; one
 * test takes every row through save in a first runtime and load in a second. The other tests load
 * from an empty store and from values a setting cannot take. Prefs is reached through static
 * functions but starts fresh with a new run, so each case creates its Runtime before it touches
 * the store.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "engine/audio/audio_backend.h"
#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/platform/display_mode.h"
#include "engine/platform/render_settings.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/input.h"
#include "game/state/settings.h"

namespace game {
namespace {

// One row of the table. The applied check runs twice, after save in the first runtime and after
// load in the second, so it has to hold whichever way the value arrived.
struct SettingCase {
    const char* name;
    std::function<void(Settings&)> change;
    const char* key;
    // The text form of the stored value, also for numbers: a volume of 30 is compared as "30" and
    // a true switch as "1".
    std::string stored;
    // What the run must show once the change is applied.
    std::function<bool(engine::Runtime&)> applied;
};

// Percentages reach the services as fractions: 30 becomes 0.3f and a text size of 130 becomes
// 1.3f. The comparisons are exact, so the conversion must round to the same float as the literal.
// The frame cap rows use 30 and 0 because 60 is the default and would pass even if nothing were
// applied.
const SettingCase kSettings[] = {
    {"sound volume", [](Settings& s) { s.soundVolume = 30; }, "settingsSoundVolume", "30",
     [](engine::Runtime& rt) { return rt.service<engine::AudioSystem>().soundVolume == 0.3f; }},
    {"music volume", [](Settings& s) { s.musicVolume = 0; }, "settingsMusicVolume", "0",
     [](engine::Runtime& rt) { return rt.service<engine::AudioSystem>().musicVolume == 0.0f; }},
    {"full screen", [](Settings& s) { s.fullscreen = true; }, "settingsFullscreen", "1",
     [](engine::Runtime& rt) { return rt.service<engine::DisplayMode>().fullscreen; }},
    {"low detail", [](Settings& s) { s.detail = Settings::kLow; }, "settingsDetail", "0",
     [](engine::Runtime& rt) {
         // One stored number drives three render values, and all three must follow it: 0 gives
         // half the draw distance, one lamp and no haze, while 1 gives 0.75, two lamps and haze.
         auto& r = rt.service<engine::RenderSettings>();
         return r.drawDistance == 0.5f && r.lamps == 1 && !r.haze;
     }},
    {"medium detail", [](Settings& s) { s.detail = Settings::kMedium; }, "settingsDetail", "1",
     [](engine::Runtime& rt) {
         auto& r = rt.service<engine::RenderSettings>();
         return r.drawDistance == 0.75f && r.lamps == 2 && r.haze;
     }},
    {"30 frames a second", [](Settings& s) { s.frameCap = 30; }, "settingsFrameCap", "30",
     [](engine::Runtime& rt) { return rt.time().targetFrameRate() == 30; }},
    {"the display's pace", [](Settings& s) { s.frameCap = 0; }, "settingsFrameCap", "0",
     [](engine::Runtime& rt) { return rt.time().targetFrameRate() == 0; }},
    {"text size", [](Settings& s) { s.textSize = 130; }, "settingsTextSize", "130",
     [](engine::Runtime& rt) { return rt.service<engine::RenderSettings>().textScale == 1.3f; }},
    {"render scale 80%", [](Settings& s) { s.renderScale = 80; }, "settingsRenderScale", "80",
     [](engine::Runtime& rt) { return rt.service<engine::RenderSettings>().renderScale == 0.8f; }},
    {"render scale at the floor", [](Settings& s) { s.renderScale = 60; }, "settingsRenderScale", "60",
     [](engine::Runtime& rt) { return rt.service<engine::RenderSettings>().renderScale == 0.6f; }},
    {"colour-blind cues", [](Settings& s) { s.colourBlind = true; }, "settingsColourBlind", "1",
     [](engine::Runtime& rt) {
         // Channels are compared instead of exact colours, so the shades can be tuned. The last
         // condition on green tells orange from a plain red, which would also have more red than
         // blue or green.
         engine::Color good = Settings::of(rt).cueColour(true), bad = Settings::of(rt).cueColour(false);
         // blue against orange instead of green against red
         return good.b > good.g && bad.r > bad.g && bad.g > 0.3f;
     }},
    {"steering keys", [](Settings& s) { s.keys[Settings::kSteerLeft] = "j"; }, "settingsKeySteerLeft", "j",
     [](engine::Runtime& rt) {
         auto& input = engine::Input::of(rt);
         input.pressKey("j");
         // The axis is read after a step, so that the key press has been taken into the frame's
         // input.
         rt.step();
         bool moved = input.getAxis("Horizontal") == -1;
         // The new key goes up before the old one goes down, so the second reading shows "a"
         // alone; 0 then means it no longer steers left.
         input.releaseKey("j");
         input.pressKey("a");
         rt.step();
         return moved && input.getAxis("Horizontal") == 0;
     }},
};

// Each setting changed and saved lands under its own key and takes effect in the same run; a
// new run on that store reads it back and applies it again.
TEST(Settings, EachIsStoredAppliedAndReadBack) {
    for (const SettingCase& c : kSettings) {
        SCOPED_TRACE(c.name);
        std::string stored;
        {
            engine::Runtime rt;
            c.change(Settings::of(rt));
            // Nothing else is called before the checks, so save itself must both write the store
            // and put the change into effect.
            Settings::save(rt);
            // A key that was never written shows up as "missing" in the failure text.
            EXPECT_EQ(engine::Prefs::valueText(c.key).value_or("missing"), c.stored);
            EXPECT_TRUE(c.applied(rt));
            // The text is copied out while the first run still exists, because the second one does
            // not inherit its store.
            stored = *engine::Prefs::valueText(c.key);
        }
        engine::Runtime again;
        // the bindings are texts, every other setting a whole number
        if (std::string_view(c.key).starts_with("settingsKey")) engine::Prefs::setString(c.key, stored);
        else engine::Prefs::setInt(c.key, std::stoi(stored));
        // The value must be in the store before this call, since load reads it and applies it in
        // one go.
        Settings::load(again);
        EXPECT_TRUE(c.applied(again));
    }
}

// An absent key is no error: load falls back to 60 frames a second and full draw distance. It must
// not write these defaults back, or a key would exist for a choice the player never made.
TEST(Settings, AFreshStoreGivesTheDefaultsAndWritesNothing) {
    engine::Runtime rt;
    Settings::load(rt);
    EXPECT_EQ(rt.time().targetFrameRate(), 60);
    EXPECT_EQ(rt.service<engine::RenderSettings>().drawDistance, 1.0f);
    EXPECT_FALSE(engine::Prefs::hasKey("settingsSoundVolume"));
    EXPECT_FALSE(engine::Prefs::hasKey("settingsKeyHorn"));
}

// A value of the wrong kind or range and the console line it must cause. Storing is a function
// because some rows write numbers and others texts, and because it may run only once the row's own
// runtime exists.
struct BadValue {
    const char* key;
    std::function<void()> store;
    const char* line;
};

// A stored value the setting cannot take is named on the console; the default stays in force
// and the stored value is left for the player to see.
TEST(Settings, ABadStoredValueKeepsTheDefault) {
    // The rows cover a number out of range, a number missing from a fixed list, a text where a
    // number belongs, two keys that cannot be bound and a key already in use. In the last row only
    // the headlights key is stored; "h" still clashes, because Horn holds it by default.
    const BadValue cases[] = {
        {"settingsSoundVolume", [] { engine::Prefs::setInt("settingsSoundVolume", 250); },
         "Setting settingsSoundVolume: the stored value 250 is not one of 0 to 100; keeping 100"},
        {"settingsFrameCap", [] { engine::Prefs::setInt("settingsFrameCap", 45); },
         "Setting settingsFrameCap: the stored value 45 is not one of 30, 60, 0; keeping 60"},
        {"settingsDetail", [] { engine::Prefs::setString("settingsDetail", "ultra"); },
         "Setting settingsDetail: the stored value ultra is not one of 0, 1, 2; keeping 2"},
        {"settingsRenderScale", [] { engine::Prefs::setInt("settingsRenderScale", 50); },
         "Setting settingsRenderScale: the stored value 50 is not one of 0, 100, 80, 60; keeping 0"},
        {"settingsKeyHorn", [] { engine::Prefs::setString("settingsKeyHorn", "pad a"); },
         "Setting settingsKeyHorn: the stored key \"pad a\" cannot be bound; keeping \"h\""},
        {"settingsKeyHorn", [] { engine::Prefs::setString("settingsKeyHorn", "escape"); },
         "Setting settingsKeyHorn: the stored key \"escape\" cannot be bound; keeping \"h\""},
        {"settingsKeyHeadlights", [] { engine::Prefs::setString("settingsKeyHeadlights", "h"); },
         "Setting settingsKeyHeadlights: the stored key \"h\" is already Horn's; keeping \"l\""},
    };
    for (const BadValue& c : cases) {
        SCOPED_TRACE(c.key);
        engine::Runtime rt;
        c.store();
        auto before = engine::Prefs::valueText(c.key);
        // The capture opens after the bad value is stored and before load, so the line it finds
        // comes from loading.
        engine::ConsoleCapture console;
        Settings::load(rt);
        EXPECT_TRUE(console.contains(c.line)) << (console.lines().empty() ? "" : console.lines().front());
        // A default-constructed Settings supplies the expected values, and several fields are
        // compared in every row, so one bad value may not disturb the others either.
        const Settings defaults;
        const Settings& s = Settings::of(rt);
        EXPECT_EQ(s.soundVolume, defaults.soundVolume);
        EXPECT_EQ(s.frameCap, defaults.frameCap);
        EXPECT_EQ(s.detail, defaults.detail);
        EXPECT_EQ(s.renderScale, defaults.renderScale);
        EXPECT_EQ(s.keys, defaults.keys);
        EXPECT_EQ(engine::Prefs::valueText(c.key), before);
    }
}

} // namespace
} // namespace game
