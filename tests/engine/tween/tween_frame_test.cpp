#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "engine/core/object.h"
#include "tests/engine/tween/tween_fixture.h"

// What happens to a running tween between two frames (changes, kills, dying targets, other
// tweens writing the same value) shows on the very next frame.

using engine::Ease;
using engine::LoopType;
using tween_test::Holder;
using tween_test::TweenTest;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// What a linear 0 -> 10 tween over `duration` shows at `time`, computed directly.
float expectedLinear(LoopType type, double duration, double time) {
    const double loop = std::floor(time / duration + 1e-9);
    double x = time / duration - loop;
    if (type == LoopType::Yoyo && static_cast<int64_t>(loop) % 2 == 1) x = 1 - x;
    return static_cast<float>(10 * (x + (type == LoopType::Incremental ? loop : 0)));
}

TEST_F(TweenTest, EndlessLoopsStayOnScheduleOverManyLoops) {
    // 0.7 s is no whole number of frames, so loop boundaries fall between frames.
    for (LoopType type : {LoopType::Restart, LoopType::Yoyo, LoopType::Incremental}) {
        Holder& h = makeHolder();
        tweens.to(h, h.value, 10, 0.7f).setEase(Ease::Linear).setLoops(-1, type);
        SCOPED_TRACE(testing::Message() << "loop type " << static_cast<int>(type));
        for (int frame = 1; frame <= 6000; ++frame) {
            rt.step();
            if (frame % 97 != 0) continue;
            ASSERT_NEAR(h.value, expectedLinear(type, 0.7f, frame * kFrame), 2e-3) << "frame " << frame;
        }
        tweens.killAll();
    }
}

struct MidPlayChange {
    const char* what;
    std::function<void(engine::TweenHandle&, Holder&)> change;
    float expectedAfterHalfSecond;  // 0 -> 10 over 2 s, changed at 0.5 s, read at 1 s
};

TEST_F(TweenTest, ChangesMidPlayTakeEffectOnTheNextFrame) {
    const MidPlayChange cases[] = {
        {"ease", [](engine::TweenHandle& t, Holder&) { t.setEase(Ease::InQuad); }, 2.5f},
        {"from", [](engine::TweenHandle& t, Holder&) { t.setFrom(6.0f); }, 8.0f},
        {"delay, holding it back", [](engine::TweenHandle& t, Holder&) { t.setDelay(0.5f); }, 2.5f},
        {"kill", [](engine::TweenHandle& t, Holder&) { t.kill(); }, 2.5f},
        {"complete", [](engine::TweenHandle& t, Holder&) { t.complete(); }, 10.0f},
        {"value set by hand", [](engine::TweenHandle&, Holder& h) { h.value = -3; }, 5.0f},
    };
    for (const auto& c : cases) {
        Holder& h = makeHolder();
        auto tween = tweens.to(h, h.value, 10, 2).setEase(Ease::Linear);
        seconds(0.5);
        ASSERT_NEAR(h.value, 2.5f, 1e-3) << c.what;
        c.change(tween, h);
        seconds(0.5);
        EXPECT_NEAR(h.value, c.expectedAfterHalfSecond, 1e-3) << c.what;
        tweens.killAll();
    }
}

TEST_F(TweenTest, CallbacksAndClockSetMidPlayAreHonoured) {
    Holder& h = makeHolder();
    int updates = 0;
    auto tween = tweens.to(h, h.value, 10, 2).setEase(Ease::Linear);
    seconds(0.5);
    tween.onUpdate([&] { ++updates; });
    seconds(0.5);
    EXPECT_EQ(updates, 30);
    tween.onUpdate(nullptr).setUpdate(true);
    rt.time().setTimeScale(0);
    seconds(0.5);
    EXPECT_EQ(updates, 30);
    EXPECT_NEAR(h.value, 7.5f, 1e-3);  // unscaled: it kept going with time stopped
}

// Two tweens write the same value each frame; the one made later wins whichever path each takes.
TEST_F(TweenTest, TheLaterTweenOfOneValueWinsEveryFrame) {
    for (bool firstHasCallback : {false, true}) {
        Holder& h = makeHolder();
        auto first = tweens.to(h, h.value, 100, 1).setEase(Ease::Linear);
        auto second = tweens.to(h, h.value, -1000, 1).setEase(Ease::Linear);
        (firstHasCallback ? first : second).onUpdate([] {});
        for (int frame = 0; frame < 30; ++frame) {
            rt.step();
            ASSERT_LE(h.value, 0) << "frame " << frame << (firstHasCallback ? ", first" : ", second")
                                  << " with a callback";
        }
        tweens.killAll();
    }
}

// An object torn down at once (not at the end of a frame), the way a plain engine object can be.
struct Plain : engine::Object {};

TEST(TweenFrameTest, TargetDestroyedByAnEarlierTweensCallbackIsNotWrittenThatFrame) {
    engine::TweenScheduler scheduler;
    std::optional<Plain> doomed(std::in_place);
    Plain keeper;
    float value = 0, clock = 0;
    int frame = 0;
    scheduler.to(keeper, clock, 1, 10).setEase(Ease::Linear).onUpdate([&] {
        if (++frame == 20) doomed.reset();
    });
    auto victim = scheduler.to(*doomed, value, 10, 1).setEase(Ease::Linear);
    float before = 0;
    for (int i = 0; i < 20; ++i) {
        before = value;
        scheduler.update(kFrame, kFrame);
    }
    EXPECT_GT(before, 0);
    EXPECT_EQ(value, before);
    EXPECT_FALSE(victim.isActive());
    scheduler.update(kFrame, kFrame);
    EXPECT_EQ(value, before);
    EXPECT_EQ(scheduler.activeCount(), 1);
}

TEST(TweenFrameTest, TweenKilledByAnEarlierTweensCallbackStopsThatFrame) {
    engine::TweenScheduler scheduler;
    Plain a, b;
    float value = 0, clock = 0;
    engine::TweenHandle victim;
    int frame = 0;
    scheduler.to(a, clock, 1, 10).onUpdate([&] {
        if (++frame == 20) victim.kill();
    });
    victim = scheduler.to(b, value, 10, 1).setEase(Ease::Linear);
    for (int i = 0; i < 19; ++i) scheduler.update(kFrame, kFrame);
    const float before = value;
    scheduler.update(kFrame, kFrame);
    EXPECT_GT(before, 0);
    EXPECT_EQ(value, before);
    EXPECT_FALSE(victim.isActive());
}

} // namespace
