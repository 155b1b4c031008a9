#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "engine/ui/key_navigation.h"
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

} // namespace
} // namespace game
