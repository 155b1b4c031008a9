#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/platform/render_settings.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "engine/ui/key_navigation.h"
#include "engine/ui/text.h"
#include "game/state/settings.h"
#include "game/ui/ColourCue.h"
#include "game/ui/SettingsPanel.h"
#include "tests/game/ui/ui_motion_fixture.h"

namespace game {
namespace {

using testing::UiMotionTest;

class SettingsPanelTest : public UiMotionTest {
protected:
    SettingsPanel& panel = element("settings").addComponent<SettingsPanel>();
    Settings& settings = Settings::of(rt);

    void tap(const char* key) {
        auto& input = engine::Input::of(rt);
        input.pressKey(key);
        rt.step();
        input.releaseKey(key);
        rt.step();
    }
};

// Each volume button moves its own volume a step and stores it, and stops at silent and at full.
TEST_F(SettingsPanelTest, VolumeButtonsStepTheirVolumeWithinSilentAndFull) {
    struct Case {
        const char* name;
        void (*press)(SettingsPanel&);
        int from, to;
        int Settings::*moved;
        int Settings::*untouched;
        const char* key;
    };
    auto soundLouder = [](SettingsPanel& p) { p.SoundLouder(); };
    auto soundQuieter = [](SettingsPanel& p) { p.SoundQuieter(); };
    auto musicLouder = [](SettingsPanel& p) { p.MusicLouder(); };
    auto musicQuieter = [](SettingsPanel& p) { p.MusicQuieter(); };
    const Case cases[] = {
        {"sound louder", soundLouder, 50, 60, &Settings::soundVolume, &Settings::musicVolume, "settingsSoundVolume"},
        {"sound louder at full", soundLouder, 95, 100, &Settings::soundVolume, &Settings::musicVolume, "settingsSoundVolume"},
        {"sound quieter at silent", soundQuieter, 0, 0, &Settings::soundVolume, &Settings::musicVolume, "settingsSoundVolume"},
        {"music quieter", musicQuieter, 50, 40, &Settings::musicVolume, &Settings::soundVolume, "settingsMusicVolume"},
        {"music quieter near silent", musicQuieter, 5, 0, &Settings::musicVolume, &Settings::soundVolume, "settingsMusicVolume"},
        {"music louder at full", musicLouder, 100, 100, &Settings::musicVolume, &Settings::soundVolume, "settingsMusicVolume"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.*c.moved = c.from;
        settings.*c.untouched = 70;
        c.press(panel);
        EXPECT_EQ(settings.*c.moved, c.to);
        EXPECT_EQ(settings.*c.untouched, 70);
        EXPECT_EQ(engine::Prefs::getInt(c.key), c.to);
    }
}

// A key button takes the next key a keyboard can bind; an action that had it gets the old key,
// so no two actions share one; Escape gives up and the fixed keys are passed over.
TEST_F(SettingsPanelTest, RebindingTakesTheNextBindableKeyAndSwapsAClash) {
    panel.RebindKey(Settings::kHorn);
    tap("space");
    tap("left");
    EXPECT_EQ(panel.rebinding(), Settings::kHorn);
    tap("l"); // the headlights' key
    EXPECT_EQ(panel.rebinding(), -1);
    EXPECT_EQ(settings.keys[Settings::kHorn], "l");
    EXPECT_EQ(settings.keys[Settings::kHeadlights], "h");
    EXPECT_EQ(engine::Prefs::getString("settingsKeyHorn"), "l");
    EXPECT_EQ(engine::Prefs::getString("settingsKeyHeadlights"), "h");

    panel.RebindKey(Settings::kSteerLeft);
    tap("escape");
    EXPECT_EQ(panel.rebinding(), -1);
    EXPECT_EQ(settings.keys[Settings::kSteerLeft], "a");

    panel.ResetKeys();
    EXPECT_EQ(settings.keys, Settings{}.keys);
    EXPECT_EQ(engine::Prefs::getString("settingsKeyHorn"), "h");
}

// While a key is awaited no panel's navigation answers it: Enter does not press the focused
// button and Escape does not close anything.
TEST_F(SettingsPanelTest, AwaitedKeysReachNoPanel) {
    auto& other = element("other");
    auto& button = element("button", &other).addComponent<engine::Button>();
    int presses = 0;
    button.onClick().addListener([&presses] { ++presses; });
    auto& nav = other.addComponent<engine::KeyNavigation>();
    nav.firstButton = &button;
    nav.backButton = &button;
    panel.RebindKey(Settings::kBrake);
    tap("return");
    tap("escape");
    EXPECT_EQ(presses, 0);
    tap("return");
    EXPECT_EQ(presses, 1) << "the navigation answers again once the wait is over";
}

TEST_F(SettingsPanelTest, ColourCuesFollowTheColourBlindModeAtOnce) {
    auto& cue = preset<ColourCue>("brake");
    auto& image = cue.gameObject().addComponent<engine::Image>();
    cue.normalColor = {0.7f, 0.2f, 0.2f, 0.75f};
    cue.safeColor = {0.9f, 0.55f, 0.1f, 0.75f};
    cue.gameObject().setActive(true);
    EXPECT_EQ(image.color(), cue.normalColor);
    panel.ToggleColourBlind();
    rt.step();
    EXPECT_EQ(image.color(), cue.safeColor);
    EXPECT_EQ(engine::Prefs::getInt("settingsColourBlind"), 1);
    panel.ToggleColourBlind();
    rt.step();
    EXPECT_EQ(image.color(), cue.normalColor);
}

// The render-scale button goes AUTO, 100%, 80%, 60% and round again, storing and applying each;
// its label names the scale in use beside the choice whenever the renderer draws at another, so
// a scale AUTO lowered is never hidden.
TEST_F(SettingsPanelTest, TheRenderScaleLabelShowsTheScaleInUse) {
    auto& value = element("scale").addComponent<engine::Text>();
    panel.renderScaleValue = &value;
    auto& render = rt.service<engine::RenderSettings>();
    struct Step {
        const char* name;
        bool press;
        float inUse; // as the renderer tells it back
        const char* label;
        int stored;
    };
    const Step steps[] = {
        {"automatic, at full resolution", false, 1.0f, "AUTO", -1},
        {"automatic, lowered by the renderer", false, 0.8f, "AUTO (80%)", -1},
        {"automatic, at the floor", false, 0.6f, "AUTO (60%)", -1},
        {"fixed at full resolution", true, 1.0f, "100%", 100},
        {"fixed at 80%", true, 0.8f, "80%", 80},
        {"fixed at 80%, with nothing drawing (headless)", false, 0, "80%", 80},
        {"fixed at 60%", true, 0.6f, "60%", 60},
        {"fixed at 60%, drawn at another scale for this run", false, 0.7f, "60% (70%)", 60},
        {"automatic again", true, 1.0f, "AUTO", 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.press) panel.NextRenderScale();
        render.renderScaleInUse = step.inUse;
        rt.step();
        EXPECT_EQ(value.text(), step.label);
        if (step.stored >= 0) {
            EXPECT_EQ(engine::Prefs::getInt("settingsRenderScale"), step.stored);
            EXPECT_FLOAT_EQ(render.renderScale, static_cast<float>(step.stored) / 100);
        }
    }
}

} // namespace
} // namespace game
