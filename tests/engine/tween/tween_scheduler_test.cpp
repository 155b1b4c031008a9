/*
 * Drives the tween scheduler through a headless runtime and reads the tweened values back after a
 * chosen stretch of frames. A test makes a component, starts tweens that name it as their target,
 * advances time with seconds(), then checks values, handle state and callback counts. Linear eases
 * and round durations keep the expected numbers easy to work out: 0 to 10 over 1 s shows 5 after
 * 30 frames. Each test gets a fresh runtime, but the cases of a table share one, which is why
 * those loops end with killAll().
 */
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "tests/engine/tween/tween_fixture.h"

using engine::Ease;
using engine::LoopType;
using tween_test::Holder;
using tween_test::TweenTest;

namespace {

TEST_F(TweenTest, ValueMovesOverItsDurationAndThenStops) {
    Holder& h = makeHolder();
    int completions = 0;
    auto tween = tweens.to(h, h.value, 10, 1).setEase(Ease::Linear).onComplete([&] { ++completions; });
    seconds(0.5);
    EXPECT_NEAR(h.value, 5, 1e-4);
    EXPECT_TRUE(tween.isActive());
    EXPECT_TRUE(tweens.isTweening(h));
    seconds(0.5);
    EXPECT_FLOAT_EQ(h.value, 10);
    EXPECT_FALSE(tween.isActive());
    EXPECT_FALSE(tweens.isTweening(h));
    // Overwriting the value by hand proves that the finished tween has let go of it: one more
    // write would replace the 3.
    h.value = 3;
    seconds(1);
    EXPECT_EQ(h.value, 3);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Holder& h = makeHolder();
    tweens.to(h, h.value, 1, 1);
    seconds(0.5);
    EXPECT_NEAR(h.value, 0.75, 1e-4);
}

// One row of the loop table: the settings, the moment to look, and what must be seen then. A
// negative loop count never ends, and 0 plays once, like 1. For example, Yoyo at 1.25 s is a
// quarter into its second, backward loop, so it shows 10 - 2.5 = 7.5, while Incremental at 2.5 s
// has two finished loops behind it and shows 20 + 5 = 25.
struct LoopCase {
    LoopType type;
    int loops;
    double at;
    float expected;
    bool active;
};

// A linear tween of 0 -> 10 over 1 s.
const LoopCase kLoopCases[] = {
    {LoopType::Restart, 3, 1.5, 5, true},
    {LoopType::Restart, 3, 2.25, 2.5, true},
    {LoopType::Restart, 3, 3.0, 10, false},
    {LoopType::Yoyo, 2, 0.25, 2.5, true},
    {LoopType::Yoyo, 2, 1.25, 7.5, true},
    {LoopType::Yoyo, 2, 2.0, 0, false},
    {LoopType::Yoyo, 3, 3.0, 10, false},
    {LoopType::Incremental, 3, 1.5, 15, true},
    {LoopType::Incremental, 3, 2.5, 25, true},
    {LoopType::Incremental, 3, 4.0, 30, false},
    {LoopType::Restart, -1, 10.25, 2.5, true},
    {LoopType::Yoyo, -1, 11.25, 7.5, true},
    {LoopType::Restart, 0, 1.0, 10, false},
};

TEST_F(TweenTest, LoopsCountAndEndValues) {
    for (const auto& c : kLoopCases) {
        Holder& h = makeHolder();
        int completions = 0;
        auto tween = tweens.to(h, h.value, 10, 1)
                         .setEase(Ease::Linear)
                         .setLoops(c.loops, c.type)
                         .onComplete([&] { ++completions; });
        seconds(c.at);
        SCOPED_TRACE(testing::Message() << "loop type " << static_cast<int>(c.type) << ", " << c.loops << " loops, at "
                                        << c.at << " s");
        EXPECT_NEAR(h.value, c.expected, 1e-3);
        EXPECT_EQ(tween.isActive(), c.active);
        // Two more seconds carry every finite case past its end: the latest, three loops read at
        // 1.5 s, reaches 3.5 s.
        seconds(2);
        // Endless tweens must not have completed by now, and finite ones exactly once, whether
        // they ended before or after the first look.
        EXPECT_EQ(completions, c.active ? (c.loops < 0 ? 0 : 1) : 1);
        tweens.killAll();
    }
}

TEST_F(TweenTest, DelayHoldsTheTweenBeforeItStarts) {
    Holder& h = makeHolder();
    h.value = 2;
    // Half way through the run the value is 4 + (12 - 4) / 2 = 8. Had the start been read when the
    // tween was made, it would be 2 + 5 = 7.
    tweens.to(h, h.value, 12, 1).setEase(Ease::Linear).setDelay(0.5);
    seconds(0.25);
    h.value = 4;  // the start value is read when the delay is over
    seconds(0.25);
    EXPECT_EQ(h.value, 4);
    seconds(0.5);
    EXPECT_NEAR(h.value, 8, 1e-3);
    seconds(0.5);
    EXPECT_FLOAT_EQ(h.value, 12);
}

TEST_F(TweenTest, DelayRunsOnceNotPerLoop) {
    Holder& h = makeHolder();
    tweens.to(h, h.value, 10, 1).setEase(Ease::Linear).setDelay(1).setLoops(2, LoopType::Restart);
    // 1 s of delay, 1 s for the first loop and half of the second. With a delay before each loop,
    // the tween would still be waiting here and not show 5.
    seconds(2.5);
    EXPECT_NEAR(h.value, 5, 1e-3);
}

TEST_F(TweenTest, FromValueIsShownAtOnceAndDuringTheDelay) {
    Holder& h = makeHolder();
    h.value = 7;
    tweens.to(h, h.value, 10, 1).setEase(Ease::Linear).setDelay(1).setFrom(0);
    // No frame has run yet, so setFrom itself must write the value.
    EXPECT_EQ(h.value, 0);
    seconds(1.5);
    // Half a second after the delay, 0 to 10 shows 5; starting from the old 7 would give 8.5.
    EXPECT_NEAR(h.value, 5, 1e-3);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStartValue) {
    Holder& h = makeHolder();
    h.value = 3;
    // The 2 is added to the start value of 3, so the tween ends at 5.
    tweens.to(h, h.value, 2, 1).setRelative();
    seconds(1);
    EXPECT_FLOAT_EQ(h.value, 5);
}

TEST_F(TweenTest, UpdateCallbackRunsEachFrameWhilePlaying) {
    Holder& h = makeHolder();
    int updates = 0;
    tweens.to(h, h.value, 1, 0.5f).onUpdate([&] { ++updates; });
    seconds(2);
    EXPECT_EQ(updates, 29);  // the 30th frame is the completing one
}

TEST_F(TweenTest, KillWithoutCompletingLeavesTheValueAndSkipsTheCallback) {
    Holder& h = makeHolder();
    int completions = 0;
    tweens.to(h, h.value, 10, 1).setEase(Ease::Linear).onComplete([&] { ++completions; });
    seconds(0.5);
    // kill returns how many tweens it stopped.
    EXPECT_EQ(tweens.kill(h), 1);
    const float stopped = h.value;
    seconds(1);
    EXPECT_EQ(h.value, stopped);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tweens.isTweening(h));
}

TEST_F(TweenTest, KillWithCompletionJumpsToTheEndOnce) {
    Holder& h = makeHolder();
    int completions = 0;
    auto tween = tweens.to(h, h.value, 10, 1).setLoops(3, LoopType::Incremental).onComplete([&] { ++completions; });
    seconds(0.5);
    EXPECT_EQ(tweens.kill(h, true), 1);
    // Completing jumps to the end of the last loop, not of the current one: three incremental
    // loops of 10 make 30.
    EXPECT_FLOAT_EQ(h.value, 30);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.isActive());
    // The tween is already gone, so completing it through its handle or its target must neither
    // find it nor run the callback again.
    tween.complete();
    EXPECT_EQ(tweens.kill(h, true), 0);
    seconds(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CompletingAnEndlessTweenEndsItsCurrentLoop) {
    Holder& h = makeHolder();
    int completions = 0;
    auto tween = tweens.to(h, h.value, 10, 1).setEase(Ease::Linear).setLoops(-1, LoopType::Yoyo).onComplete([&] {
        ++completions;
    });
    // An endless tween has no last loop to jump to. At 1.5 s it is in its second loop, which runs
    // from 10 back to 0, so completing it lands on 0.
    seconds(1.5);
    tween.complete();
    EXPECT_FLOAT_EQ(h.value, 0);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillingOneTargetLeavesOthersAndKillAllStopsEverything) {
    Holder& a = makeHolder("a");
    Holder& b = makeHolder("b");
    tweens.to(a, a.value, 10, 1);
    // The getter and setter form names its target explicitly, so this tween counts towards kill(a)
    // just like the one on a.value.
    tweens.to(a, [&] { return float(a.count); }, [&](float v) { a.count = int(v); }, 10, 1);
    tweens.to(b, b.value, 10, 1);
    EXPECT_EQ(tweens.kill(a), 2);
    EXPECT_TRUE(tweens.isTweening(b));
    EXPECT_EQ(tweens.activeCount(), 1);
    EXPECT_EQ(tweens.killAll(), 1);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenTest, KillingASceneObjectKillsItsComponentsTweens) {
    Holder& h = makeHolder();
    // This tween's target is the transform and the next one's is the Holder. Asking or killing by
    // game object must reach both.
    tweens.moveLocal(h.transform(), {1, 0, 0}, 1);
    tweens.to(h, h.value, 1, 1);
    EXPECT_TRUE(tweens.isTweening(h.gameObject()));
    EXPECT_EQ(tweens.kill(h.gameObject()), 2);
    EXPECT_FALSE(tweens.isTweening(h.transform()));
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeStandsStill) {
    Holder& scaled = makeHolder("scaled");
    Holder& unscaled = makeHolder("unscaled");
    rt.time().setTimeScale(0);
    tweens.to(scaled, scaled.value, 10, 1).setEase(Ease::Linear);
    tweens.to(unscaled, unscaled.value, 10, 1).setEase(Ease::Linear).setUpdate(true);
    seconds(0.5);
    EXPECT_EQ(scaled.value, 0);
    EXPECT_NEAR(unscaled.value, 5, 1e-3);
    rt.time().setTimeScale(1);
    seconds(0.5);
    // The scaled tween only started moving when the time scale went back to 1, so it is half way
    // while the unscaled one has had its full second.
    EXPECT_NEAR(scaled.value, 5, 1e-3);
    EXPECT_FLOAT_EQ(unscaled.value, 10);
}

TEST_F(TweenTest, HalfTimeScaleHalvesAScaledTweensPace) {
    Holder& h = makeHolder();
    rt.time().setTimeScale(0.5);
    tweens.to(h, h.value, 10, 1).setEase(Ease::Linear);
    seconds(1);
    EXPECT_NEAR(h.value, 5, 1e-3);
}

// A tween's own pace multiplies whichever clock it runs on, the game's time scale included.
TEST_F(TweenTest, OwnPaceMultipliesItsClock) {
    // Progress after half a second is 0.5 * pace * gameScale, with gameScale left out for unscaled
    // tweens. Double pace at half game time gives 0.5 * 2 * 0.5 = 0.5, so the value is 5.
    struct Case {
        const char* what;
        float pace;
        double gameScale;
        bool unscaled;
        float afterHalfSecond;  // 0 -> 10 over 1 s, linear
    };
    const Case cases[] = {
        {"double pace", 2, 1, false, 10},
        {"pace 0 holds it", 0, 1, false, 0},
        {"double pace, half game time", 2, 0.5, false, 5},
        {"double pace, game paused", 2, 0, false, 0},
        {"double pace, unscaled while paused", 2, 0, true, 10},
    };
    for (const Case& c : cases) {
        // The time scale belongs to the shared runtime and would carry over from the previous
        // case, so each case sets its own.
        rt.time().setTimeScale(c.gameScale);
        Holder& h = makeHolder();
        bool done = false;
        tweens.to(h, h.value, 10, 1).setEase(Ease::Linear).setTimeScale(c.pace).setUpdate(c.unscaled).onComplete([&] {
            done = true;
        });
        seconds(0.5);
        EXPECT_NEAR(h.value, c.afterHalfSecond, 1e-3) << c.what;
        EXPECT_EQ(done, c.afterHalfSecond == 10) << c.what;
        tweens.killAll();
    }
}

TEST_F(TweenTest, DestroyedTargetStopsSilently) {
    Holder& h = makeHolder();
    engine::GameObject& object = h.gameObject();
    int writes = 0, completions = 0, updates = 0;
    // Both lambdas hold h by reference, so the scheduler must notice that the target has died
    // before it calls either of them. The counters show whether any write or update came later.
    auto tween = tweens.to(h, [&h] { return h.value; }, [&h, &writes](float v) { h.value = v; ++writes; }, 10, 1)
                     .onUpdate([&] { ++updates; })
                     .onComplete([&] { ++completions; });
    auto position = tweens.moveLocal(object.transform(), {5, 0, 0}, 1);
    seconds(0.25);
    rt.destroy(object);
    rt.step();  // destroyed at the end of this frame; the tween still saw it alive
    const int writesBefore = writes, updatesBefore = updates;
    seconds(2);
    EXPECT_EQ(writes, writesBefore);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tween.isActive());
    EXPECT_FALSE(position.isActive());
    EXPECT_EQ(tweens.activeCount(), 0);
}

// Starts a tween on another object in its first frame.
struct Starter : engine::Component {
    Holder* target = nullptr;
    void start() override { engine::tweens().to(*target, target->value, 10, 1).setEase(Ease::Linear); }
};

TEST_F(TweenTest, TweensOutliveTheComponentThatStartedThem) {
    Holder& target = makeHolder("target");
    auto& starter = scene.createObject("starter").addComponent<Starter>();
    starter.target = &target;
    rt.step();
    EXPECT_EQ(target.value, 0);  // a tween first moves in the frame after it was made
    // A tween's life is tied to the target passed to to(), not to whoever started it, so losing
    // the starter must change nothing.
    rt.destroy(starter.gameObject());
    seconds(0.5);
    EXPECT_NEAR(target.value, 5, 1e-3);
    seconds(0.5);
    EXPECT_FLOAT_EQ(target.value, 10);
}

TEST_F(TweenTest, ServiceInstallsItsFrameHookOnFirstUse) {
    engine::Runtime other;
    auto& h = other.createScene("lazy").createObject("o").addComponent<Holder>();
    // installTweens is not called on this runtime; asking for the service has to be enough for the
    // tween to advance with its frames.
    other.service<engine::TweenScheduler>().to(h, h.value, 1, 0.5f);
    other.runFor(0.5);
    EXPECT_FLOAT_EQ(h.value, 1);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    Holder& h = makeHolder();
    int chained = 0;
    tweens.to(h, h.value, 1, 0.5f).onComplete([&] {
        // Kills by target from inside the callback of a tween on that same target, then starts a
        // new one, so the scheduler's records change while it is updating. The first tween ends at
        // 0.5 s and the second runs from 1 back to 0 by 1 s.
        tweens.kill(h);
        tweens.to(h, h.value, 0, 0.5f).onComplete([&] { ++chained; });
    });
    seconds(1);
    EXPECT_EQ(chained, 1);
    EXPECT_FLOAT_EQ(h.value, 0);
}

TEST_F(TweenTest, HandlesOutlivingTheirSchedulerDoNothing) {
    // Declared outside the block so that it survives the runtime and the scheduler in it.
    engine::TweenHandle handle;
    {
        engine::Runtime other;
        auto& h = other.createScene("s").createObject("o").addComponent<Holder>();
        handle = engine::installTweens(other).to(h, h.value, 1, 1);
        EXPECT_TRUE(handle.isActive());
    }
    EXPECT_FALSE(handle.isActive());
    handle.setEase(Ease::InBack).kill(true);
}

TEST_F(TweenTest, FinishedSlotsAreReusedWithoutReviving) {
    Holder& h = makeHolder();
    auto first = tweens.to(h, h.value, 1, 0.1f);
    seconds(0.5);
    auto second = tweens.to(h, h.value, 2, 1);
    // Both handles carry the same slot number, so the slot alone cannot identify a tween. The old
    // handle must stay dead, and its kill must not hit the new tenant.
    EXPECT_EQ(first.slot(), second.slot());
    EXPECT_FALSE(first.isActive());
    first.kill();
    EXPECT_TRUE(second.isActive());
}

} // namespace
