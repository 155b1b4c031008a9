/*
 * Checks the values behind the visible UI: image fill, combined group opacity, sprite loading and
 * a whole screen read from a scene file. The first tests set values directly and read them back.
 * The sprite and scene tests read files from the fixtures folder, and the scene test then steps a
 * runtime with pointer input to see the loaded buttons and listeners work together.
 * registerUiComponents() runs before fields are looked up by name and before assets or scenes are
 * loaded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/console.h"
#include "engine/scene_io/asset_library.h"
#include "engine/scene_io/scene_files.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_group.h"
#include "ui_fixture.h"

namespace engine::test {
namespace {

// Built from a path fixed at compile time, so the tests do not depend on the folder they are
// started from.
const std::string kFixtures = std::string(COACHLINE_SOURCE_DIR) + "/tests/engine/ui/fixtures";

TEST_F(UiFixture, FillAmountStaysWithinZeroAndOne) {
    struct Case {
        float set, read;
    };
    // NaN compares false with everything, so an ordinary clamp can let it through; here it has to
    // read as 0.
    const Case cases[] = {{-0.5f, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {1.5f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    Image& image = canvasObject.addComponent<Image>();
    for (const Case& c : cases) {
        image.setFillAmount(c.set);
        EXPECT_EQ(image.fillAmount(), c.read) << c.set;
    }
    // a value written straight into the field (scene file, inspector) reads back clamped too
    registerUiComponents();
    const FieldInfo* field = ComponentRegistry::instance().find("Image")->field("fillAmount");
    ASSERT_NE(field, nullptr);
    *static_cast<float*>(field->address(image)) = 4;
    // The write above went around setFillAmount, so the getter itself has to bound the value: 4
    // reads as 1.
    EXPECT_EQ(image.fillAmount(), 1);
}

TEST_F(UiFixture, GroupAlphaMultipliesDownTheTree) {
    GameObject& screen = element("Screen", canvasObject, {0, 0}, {10, 10});
    GameObject& panel = element("Panel", screen, {0, 0}, {10, 10});
    GameObject& icon = element("Icon", panel, {0, 0}, {10, 10});
    EXPECT_EQ(UiGroup::effectiveAlpha(icon), 1) << "no groups";

    screen.addComponent<UiGroup>().setAlpha(0.5f);
    UiGroup& middle = panel.addComponent<UiGroup>();
    middle.setAlpha(0.5f);
    icon.addComponent<UiGroup>().setAlpha(0.8f);
    // 0.5 x 0.5 x 0.8 = 0.2 for the icon; the panel stops at 0.5 x 0.5 = 0.25 because groups below
    // it do not count.
    EXPECT_FLOAT_EQ(UiGroup::effectiveAlpha(icon), 0.2f);
    EXPECT_FLOAT_EQ(UiGroup::effectiveAlpha(panel), 0.25f);

    middle.setEnabled(false);
    // Without the middle group, 0.5 from the screen times 0.8 is left.
    EXPECT_FLOAT_EQ(UiGroup::effectiveAlpha(icon), 0.4f) << "a disabled group counts for nothing";
    middle.setEnabled(true);
    middle.setIgnoreParentGroups(true);
    // The same 0.4 by another route: the middle group's 0.5 counts again and the screen's 0.5
    // drops out.
    EXPECT_FLOAT_EQ(UiGroup::effectiveAlpha(icon), 0.4f) << "the screen's alpha stops at the panel";
}

TEST(UiSprite, ReadsPictureSizeAndNamesBadFiles) {
    std::string error;
    auto sprite = loadSprite(kFixtures + "/sprites/arrow.png", error);
    ASSERT_TRUE(sprite) << error;
    EXPECT_EQ(sprite->pixelSize(), Vec2(48, 32));

    struct Case {
        const char* file;
        const char* says;
    };
    // A failed load returns null and leaves both the file's path and the reason in error.
    for (const Case& c : {Case{"/sprites/missing.png", "no such file"}, Case{"/sprites/broken.png", "not a readable picture"}}) {
        error.clear();
        EXPECT_EQ(loadSprite(kFixtures + c.file, error), nullptr);
        EXPECT_NE(error.find(kFixtures + c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }

    registerUiComponents();
    error.clear();
    Runtime rt;
    // The same broken picture requested through the asset library by kind: the failure must still
    // name the file.
    EXPECT_EQ(rt.service<AssetLibrary>().load("sprite", kFixtures, "sprites/broken.png", error), nullptr);
    EXPECT_NE(error.find("broken.png"), std::string::npos) << error;
}

// The miniature driving screen from a scene file: fields land by their names, the pause button's
// scene listener shows the panel, the pedal is held while the pointer stays down on its label.
TEST(UiScene, DrivingScreenFromAFile) {
    registerUiComponents();
    Runtime rt;
    SceneFiles::install(rt, kFixtures);
    rt.registerScene(40, "hud", "scenes/hud.json");
    // Captures the console before the load, so a failed load can show its first message in the
    // assertion.
    ConsoleCapture console;
    ASSERT_TRUE(rt.loadSceneNow(40)) << (console.lines().empty() ? "" : console.lines().front());

    Scene& scene = rt.activeScene();
    GameObject* pause = scene.find("Canvas/Pause");
    GameObject* panel = scene.find("Canvas/PausePanel");
    GameObject* pedal = scene.find("Canvas/Accelerate");
    // Stops the test here if a path is not found, since the pointers are dereferenced below.
    ASSERT_TRUE(pause && panel && pedal);

    Image& pedalImage = *pedal->getComponent<Image>();
    EXPECT_EQ(pedalImage.fillAmount(), 1);
    EXPECT_EQ(pedalImage.fillMethod(), FillMethod::Radial360);
    Text& label = *scene.find("Canvas/Accelerate/Label")->getComponent<Text>();
    EXPECT_EQ(label.text(), "GO");
    EXPECT_EQ(label.alignment(), TextAlignment::MiddleCenter);
    EXPECT_FALSE(label.richText());
    EXPECT_EQ(label.color(), (Color{1, 0.8f, 0, 1}));
    ASSERT_TRUE(pause->getComponent<Image>()->sprite());
    EXPECT_EQ(pause->getComponent<Image>()->sprite()->pixelSize(), Vec2(48, 32));

    // 1920 x 1080 is three times the reference height
    const Vec2 screen{1920, 1080};
    UiSystem& ui = UiSystem::of(rt);
    // Set before any pointer input, so that hits are worked out for the same screen as the
    // rectangles below.
    ui.setScreenSize(screen);
    Rect pauseRect = static_cast<RectTransform&>(pause->transform()).screenRect(screen);
    // The top edge is at 1080 - 150 + 120 = 1050, which leaves 30 pixels above the button, the
    // same as on its left.
    EXPECT_EQ(pauseRect, (Rect{{30, 1080 - 150}, {120, 120}}));
    Rect pedalRect = static_cast<RectTransform&>(pedal->transform()).screenRect(screen);
    EXPECT_EQ(pedalRect, (Rect{{1920 - 300, 60}, {240, 240}}));

    Input& input = Input::of(rt);
    input.setPointer(pedalRect.center(), true);
    // One press and no further events: the hold has to last over all five frames.
    rt.step(5);
    EXPECT_TRUE(pedal->getComponent<Button>()->isHeld());
    input.setPointer(pedalRect.center(), false);
    rt.step();
    EXPECT_FALSE(pedal->getComponent<Button>()->isHeld());

    // Still hidden after the pedal was used, so it is the tap on pause that shows it.
    EXPECT_FALSE(panel->activeSelf());
    input.setPointer(pauseRect.center(), true);
    rt.step();
    input.setPointer(pauseRect.center(), false);
    rt.step();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FLOAT_EQ(UiGroup::effectiveAlpha(*panel), 0.5f);
    // the shown panel covers the screen: the pedal underneath no longer takes the pointer
    EXPECT_EQ(ui.buttonAt(pedalRect.center()), nullptr);
}

} // namespace
} // namespace engine::test
