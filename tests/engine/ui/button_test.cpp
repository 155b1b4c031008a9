/*
 * Drives two buttons with simulated pointer events and checks when a press becomes a click, when a
 * hold ends and in what order listeners run. The fixture counts clicks on both buttons from SetUp
 * on, and the tests read those counters next to the held and pressed flags. A press starts a hold
 * that stays with its button until the release, or until the button or the whole UI system stops
 * taking input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_group.h"
#include "ui_fixture.h"

namespace engine::test {
namespace {

// "Ok" spans x 100..300 and "Other" x 600..800, both at y 100..200, so kOff lies on neither. The
// buttons are made by member initialisers, so the base fixture's canvas has to exist before SetUp
// runs.
class ButtonTest : public UiFixture {
protected:
    Button& ok = button("Ok", canvasObject, {100, 100}, {200, 100});
    Button& other = button("Other", canvasObject, {600, 100}, {200, 100});
    static constexpr Vec2 kOnOk{150, 150};
    static constexpr Vec2 kOnOther{650, 150};
    static constexpr Vec2 kOff{1000, 600};
    int clicks = 0;
    int otherClicks = 0;

    void SetUp() override {
        ok.onClick().addListener([this] { ++clicks; });
        other.onClick().addListener([this] { ++otherClicks; });
    }
};

TEST_F(ButtonTest, PressAndReleaseOnTheSameButtonClicksOnce) {
    pointer(kOnOk, true);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(ok.isHeld());
    EXPECT_TRUE(ok.isPressed());
    EXPECT_EQ(ok.stateColor(), ok.pressedColor());
    // Released at (170, 160), still inside the button: a click needs the same button, not the same
    // point.
    pointer(kOnOk + Vec2(20, 10), false);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(ok.isHeld());
    EXPECT_EQ(ok.stateColor(), ok.normalColor());
    rt.step(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ReleasingElsewhereCancelsTheClick) {
    struct Case {
        const char* name;
        Vec2 releaseAt;
    };
    // The counters are not reset between cases, so a click leaking out of either one would show.
    for (const Case& c : {Case{"empty screen", kOff}, Case{"another button", kOnOther}}) {
        pointer(kOnOk, true);
        pointer(c.releaseAt, true); // dragged off: held, no longer drawn pressed
        EXPECT_TRUE(ok.isHeld()) << c.name;
        EXPECT_FALSE(ok.isPressed()) << c.name;
        pointer(c.releaseAt, false);
        EXPECT_EQ(clicks, 0) << c.name;
        EXPECT_EQ(otherClicks, 0) << c.name;
    }
    // dragged off and back on again still counts
    pointer(kOnOk, true);
    pointer(kOff, true);
    pointer(kOnOk, false);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TapWithinOneFrameClicks) {
    // Both changes arrive before a single frame, so looking only at the pointer's final state
    // would miss the tap.
    input.setPointer(kOnOk, true);
    input.setPointer(kOnOk, false);
    rt.step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(ok.isHeld());
}

TEST_F(ButtonTest, RunTimeListenersAddAndRemove) {
    std::vector<std::string> calls;
    int a = ok.onClick().addListener([&] { calls.push_back("a"); });
    ok.onClick().addListener([&] { calls.push_back("b"); });
    tap(kOnOk);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    // The number returned by addListener picks out one listener; "b" stays, so the next tap
    // appends one more "b".
    ok.onClick().removeListener(a);
    tap(kOnOk);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "b"}));
    // This drops the counting listener from SetUp too, so clicks no longer moves after this line.
    ok.onClick().removeAllListeners();
    tap(kOnOk);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(ButtonTest, SceneListenersRunBeforeRunTimeOnes) {
    GameObject& panel = element("Panel", canvasObject, {0, 0}, {10, 10});
    EventListener hide;
    hide.target = &panel;
    hide.component = "GameObject";
    hide.method = "SetActive";
    hide.arg.kind = ArgKind::Bool;
    hide.arg.b = false;
    ok.onClick().listeners.push_back(hide);
    bool panelActiveWhenCalled = true;
    // Samples the panel during the click: if this listener ran before the scene one, it would
    // still see the panel active.
    ok.onClick().addListener([&] { panelActiveWhenCalled = panel.activeSelf(); });
    tap(kOnOk);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(panelActiveWhenCalled);
}

TEST_F(ButtonTest, ButtonThatStopsTakingInputMidHoldEndsTheHoldWithoutClick) {
    struct Case {
        const char* name;
        std::function<void()> lock, unlock;
    };
    const Case cases[] = {
        {"behaviour disabled", [&] { ok.setEnabled(false); }, [&] { ok.setEnabled(true); }},
        {"not interactable", [&] { ok.setInteractable(false); }, [&] { ok.setInteractable(true); }},
        {"object hidden", [&] { ok.gameObject().setActive(false); }, [&] { ok.gameObject().setActive(true); }},
    };
    int ups = 0;
    ok.onPointerUp().addListener([&] { ++ups; });
    for (const Case& c : cases) {
        ups = 0;
        pointer(kOnOk, true);
        c.lock();
        // The pointer is still down here, so it is the lock that ends the hold, not a release.
        rt.step();
        EXPECT_FALSE(ok.isHeld()) << c.name;
        EXPECT_EQ(ups, 1) << c.name;
        // Unlocked before the release, so the release lands on a button that takes input again. It
        // must still give neither a click nor a second up event.
        c.unlock();
        pointer(kOnOk, false);
        EXPECT_EQ(clicks, 0) << c.name;
        EXPECT_EQ(ups, 1) << c.name;
    }
    // while locked a tap does nothing at all
    ok.setEnabled(false);
    tap(kOnOk);
    // A direct click() is refused as well, not just one that comes from the pointer.
    ok.click();
    EXPECT_EQ(clicks, 0);
}

// Driving controls: steering and a pedal held by two fingers at once, bracketed by down/up events.
TEST_F(ButtonTest, HeldButtonsFollowEachPointer) {
    std::vector<std::string> events;
    ok.onPointerDown().addListener([&] { events.push_back("ok down"); });
    ok.onPointerUp().addListener([&] { events.push_back("ok up"); });
    other.onPointerDown().addListener([&] { events.push_back("other down"); });
    other.onPointerUp().addListener([&] { events.push_back("other up"); });

    pointer(kOnOk, true, 0);
    pointer(kOnOther, true, 1);
    EXPECT_TRUE(ok.isHeld());
    EXPECT_TRUE(other.isHeld());
    rt.step(10);
    EXPECT_TRUE(ok.isHeld());
    EXPECT_TRUE(other.isHeld());

    pointer(kOnOk, false, 0);
    EXPECT_FALSE(ok.isHeld());
    EXPECT_TRUE(other.isHeld());
    // Finger 1 moves off and lifts in one event: "Other" still gets its up event, but no click.
    pointer(kOff, false, 1);
    EXPECT_FALSE(other.isHeld());
    EXPECT_EQ(events, (std::vector<std::string>{"ok down", "other down", "ok up", "other up"}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(otherClicks, 0);
}

TEST_F(ButtonTest, ClicksWorkWhileTheGameIsPaused) {
    rt.time().setTimeScale(0);
    tap(kOnOk);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, CanvasBringsTheUiSystemIntoAFreshRuntime) {
    Runtime fresh;
    Scene& s = fresh.createScene("menu");
    GameObject& canvas = s.createObject("Canvas", std::make_unique<RectTransform>());
    canvas.addComponent<Canvas>();
    GameObject& play = s.createObject("Play", std::make_unique<RectTransform>());
    play.transform().setParent(&canvas.transform(), false);
    static_cast<RectTransform&>(play.transform()).setSizeDelta({200, 200});
    int played = 0;
    play.addComponent<Button>().onClick().addListener([&] { ++played; });
    Input& in = Input::of(fresh);
    // Half of 1280 x 720 is (640, 360); Play keeps its default anchors and is found there.
    in.setPointer(kScreen * 0.5f, true);
    fresh.step();
    in.setPointer(kScreen * 0.5f, false);
    fresh.step();
    EXPECT_EQ(played, 1);
}

} // namespace
} // namespace engine::test

namespace engine::test {
namespace {

TEST_F(ButtonTest, WhileBlockedNothingIsPressedAndHoldsEndWithoutAClick) {
    int ups = 0;
    ok.onPointerUp().addListener([&] { ++ups; });
    pointer(kOnOk, true);
    EXPECT_TRUE(ok.isHeld());
    UiSystem::of(rt).setBlocked(true);
    rt.step();
    EXPECT_FALSE(ok.isHeld());
    EXPECT_EQ(ups, 1);
    pointer(kOnOk, false);
    // A whole press and release while blocked; none of it may turn into a click once the block is
    // lifted.
    pointer(kOnOther, true);
    pointer(kOnOther, false);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(otherClicks, 0);
    UiSystem::of(rt).setBlocked(false);
    pointer(kOnOther, true);
    pointer(kOnOther, false);
    EXPECT_EQ(otherClicks, 1);
}

} // namespace
} // namespace engine::test
