/*
 * Asks the UI system which button lies under a screen point and checks how draw order, visibility,
 * groups, canvases and scaling decide the answer. raycast gives the topmost object that catches
 * the pointer; buttonAt gives the button that object belongs to, or null when there is none or it
 * takes no input. A null from buttonAt can therefore mean empty space or a blocked pointer. Most
 * tests change one property of the fixture's two overlapping buttons and probe the same points
 * again.
 */
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"
#include "ui_fixture.h"

namespace engine::test {
namespace {

// Two buttons overlapping in x 150..200: "Back" first, "Front" drawn after it.
class HitTest : public UiFixture {
protected:
    Button& back = button("Back", canvasObject, {0, 0}, {200, 100});
    Button& front = button("Front", canvasObject, {150, 0}, {200, 100});
    static constexpr Vec2 kBackOnly{50, 50};
    static constexpr Vec2 kOverlap{175, 50};
    static constexpr Vec2 kFrontOnly{300, 50};
    static constexpr Vec2 kEmpty{600, 600};
};

TEST_F(HitTest, LaterSiblingIsOnTop) {
    EXPECT_EQ(ui.buttonAt(kBackOnly, kScreen), &back);
    EXPECT_EQ(ui.buttonAt(kOverlap, kScreen), &front);
    EXPECT_EQ(ui.buttonAt(kFrontOnly, kScreen), &front);
    EXPECT_EQ(ui.buttonAt(kEmpty, kScreen), nullptr);

    // Index 0 puts "Front" ahead of "Back" among the siblings, so "Back" is now drawn last and
    // wins the overlap.
    front.transform().setSiblingIndex(0);
    EXPECT_EQ(ui.buttonAt(kOverlap, kScreen), &back);
}

TEST_F(HitTest, InactiveObjectsAreNeverHit) {
    front.gameObject().setActive(false);
    EXPECT_EQ(ui.buttonAt(kOverlap, kScreen), &back);
    EXPECT_EQ(ui.buttonAt(kFrontOnly, kScreen), nullptr);

    // The panel starts at the same corner as the canvas, so "Back" keeps its place on screen and
    // only its parent's active state changes the result.
    GameObject& panel = element("Panel", canvasObject, {0, 0}, {1280, 720});
    back.transform().setParent(&panel.transform(), false);
    panel.setActive(false);
    EXPECT_EQ(ui.buttonAt(kBackOnly, kScreen), nullptr);
}

// A button that will not take input still catches the pointer: nothing behind it is pressed.
TEST_F(HitTest, ButtonThatTakesNoInputSwallowsThePointer) {
    struct Case {
        const char* name;
        std::function<void(Button&)> lock;
    };
    const Case cases[] = {
        {"not interactable", [](Button& b) { b.setInteractable(false); }},
        {"button behaviour disabled", [](Button& b) { b.setEnabled(false); }},
        {"inside a group that is not interactable", [](Button& b) { b.gameObject().addComponent<UiGroup>().setInteractable(false); }},
    };
    for (const Case& c : cases) {
        // A new runtime for each case keeps one case's lock from affecting the next.
        Runtime local;
        Scene& s = local.createScene("ui");
        GameObject& canvas = s.createObject("Canvas", std::make_unique<RectTransform>());
        canvas.addComponent<Canvas>();
        // Anchors and pivot all sit at the lower-left, which makes the anchored position the
        // button's lower-left corner on the canvas.
        auto make = [&](const char* name, Vec2 corner) -> Button& {
            GameObject& o = s.createObject(name, std::make_unique<RectTransform>());
            o.transform().setParent(&canvas.transform(), false);
            auto& r = static_cast<RectTransform&>(o.transform());
            r.setAnchorMin({0, 0});
            r.setAnchorMax({0, 0});
            r.setPivot({0, 0});
            r.setAnchoredPosition(corner);
            r.setSizeDelta({200, 100});
            o.addComponent<Image>();
            return o.addComponent<Button>();
        };
        Button& under = make("Under", {0, 0});
        Button& over = make("Over", {150, 0});
        c.lock(over);
        UiSystem& system = UiSystem::of(local);
        // x 175 lies on both buttons. Null rather than "Under" shows that the locked button caught
        // the pointer.
        EXPECT_EQ(system.buttonAt(kOverlap, kScreen), nullptr) << c.name;
        EXPECT_EQ(system.buttonAt(kBackOnly, kScreen), &under) << c.name;
        EXPECT_FALSE(over.acceptsInput()) << c.name;
    }
}

TEST_F(HitTest, OverlayBlocksUnlessItsGroupLetsPointersThrough) {
    GameObject& veil = overlay("Veil", canvasObject);
    EXPECT_EQ(ui.buttonAt(kBackOnly, kScreen), nullptr);
    // Something is still hit, which tells a blocked pointer from empty space.
    EXPECT_NE(ui.raycast(kBackOnly, kScreen), nullptr);

    UiGroup& group = veil.addComponent<UiGroup>();
    group.setBlocksRaycasts(false);
    EXPECT_EQ(ui.buttonAt(kBackOnly, kScreen), &back);
    EXPECT_EQ(ui.buttonAt(kOverlap, kScreen), &front);

    // Blocking is switched back on first, so the image's own flag is the only thing letting the
    // pointer through.
    group.setBlocksRaycasts(true);
    veil.getComponent<Image>()->setRaycastTarget(false);
    EXPECT_EQ(ui.buttonAt(kBackOnly, kScreen), &back);
}

TEST_F(HitTest, GroupThatIsNotInteractableLocksEveryButtonBelowIt) {
    GameObject& panel = element("Controls", canvasObject, {0, 0}, {1280, 720});
    back.transform().setParent(&panel.transform(), false);
    front.transform().setParent(&panel.transform(), false);
    UiGroup& group = panel.addComponent<UiGroup>();
    group.setInteractable(false);
    EXPECT_EQ(ui.buttonAt(kBackOnly, kScreen), nullptr);
    EXPECT_EQ(ui.buttonAt(kFrontOnly, kScreen), nullptr);

    // a nested group that ignores its parents takes input again
    UiGroup& own = front.gameObject().addComponent<UiGroup>();
    own.setIgnoreParentGroups(true);
    EXPECT_EQ(ui.buttonAt(kFrontOnly, kScreen), &front);
    // "Back" has no group of its own and stays under the panel's lock.
    EXPECT_EQ(ui.buttonAt(kBackOnly, kScreen), nullptr);
}

TEST_F(HitTest, LabelOnAButtonPressesTheButton) {
    GameObject& label = element("Label", front.gameObject(), {0, 0}, {0, 0});
    // With size zero and anchors from (0, 0) to (1, 1) the label fills the button, so the pointer
    // meets the label first.
    rectOf(label).setAnchorMax({1, 1});
    label.addComponent<Text>().setText("Go");
    EXPECT_EQ(ui.raycast(kFrontOnly, kScreen), &label);
    EXPECT_EQ(ui.buttonAt(kFrontOnly, kScreen), &front);
}

TEST_F(HitTest, HigherSortingOrderCanvasIsHitFirst) {
    GameObject& popup = makeCanvas("Popup", 5);
    Button& ok = button("Ok", popup, {0, 0}, {400, 200});
    EXPECT_EQ(ui.buttonAt(kBackOnly, kScreen), &ok);

    // Below the first canvas's order, the popup loses although its button still covers the point.
    popup.getComponent<Canvas>()->setSortingOrder(-1);
    EXPECT_EQ(ui.buttonAt(kBackOnly, kScreen), &back);

    // equal orders: the canvas made later is on top
    popup.getComponent<Canvas>()->setSortingOrder(0);
    EXPECT_EQ(ui.buttonAt(kBackOnly, kScreen), &ok);

    // A world-space canvas takes no part in screen hits, even where its order would win.
    popup.getComponent<Canvas>()->setRenderMode(RenderMode::WorldSpace);
    EXPECT_EQ(ui.buttonAt(kBackOnly, kScreen), &back);
}

TEST_F(HitTest, ScaledCanvasHitsWhereTheButtonIsDrawn) {
    Canvas& canvas = *canvasObject.getComponent<Canvas>();
    canvas.setScaleMode(ScaleMode::ScaleWithScreenSize);
    canvas.setReferenceResolution({640, 360});
    // 1280 x 720 is twice the reference: "Back" covers 0..400 x 0..200 pixels
    EXPECT_EQ(ui.buttonAt({390, 190}, kScreen), &front);
    // "Front" starts at 150 x 2 = 300 pixels, so x 250 is on "Back" alone, and x 390 above was in
    // the overlap. Both buttons end at y 200, so y 210 misses.
    EXPECT_EQ(ui.buttonAt({250, 190}, kScreen), &back);
    EXPECT_EQ(ui.buttonAt({250, 210}, kScreen), nullptr);
}

} // namespace
} // namespace engine::test
