/*
 * Checks sequences, which place tweens, pauses and callbacks on one timeline and play them as a
 * unit. A test builds its steps from linear tweens on three holders, advances the clock and
 * compares the values with the place each step should have on the timeline. The sequence owns the
 * timing: loops, delay, clock choice, killing and completion act on the whole, and nested tweens
 * follow.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/tween/tween_fixture.h"

using engine::Ease;
using engine::LoopType;
using tween_test::Holder;
using tween_test::TweenTest;

namespace {

class SequenceTest : public TweenTest {
protected:
    // The base class is built first, so the scene that makeHolder uses already exists when these
    // are initialised.
    Holder& a = makeHolder("a");
    Holder& b = makeHolder("b");
    Holder& c = makeHolder("c");

    engine::TweenHandle linear(Holder& h, float end, float duration) {
        return tweens.to(h, h.value, end, duration).setEase(Ease::Linear);
    }
};

TEST_F(SequenceTest, AppendJoinAndInsertPlaceTweensInTime) {
    auto seq = tweens.sequence();
    // append starts where the timeline ends so far, join where the last appended step starts. So a
    // runs from 0 to 1, b from 1 to 2 and c from 1 to 3.
    seq.append(linear(a, 1, 1)).append(linear(b, 1, 1)).join(linear(c, 1, 2));
    auto late = linear(a, 5, 0.5f);
    // Runs from 3.5 to 4, after a gap in which nothing moves. Its start value is read when it
    // begins, so at 3.75 it is half way from 1 to 5 and shows 3.
    seq.insert(3.5f, late);
    EXPECT_FLOAT_EQ(seq.duration(), 4);

    struct Probe {
        double at;
        float a, b, c;
    };
    const Probe probes[] = {
        {0.5, 0.5f, 0, 0},
        {1.5, 1, 0.5f, 0.25f},
        {2.5, 1, 1, 0.75f},
        {3.0, 1, 1, 1},
        {3.75, 3, 1, 1},
        {4.5, 5, 1, 1},
    };
    double now = 0;
    for (const auto& p : probes) {
        // Advances only by the difference, so the probes must be in ascending order of time.
        seconds(p.at - now);
        now = p.at;
        SCOPED_TRACE(testing::Message() << "at " << p.at << " s");
        EXPECT_NEAR(a.value, p.a, 1e-3);
        EXPECT_NEAR(b.value, p.b, 1e-3);
        EXPECT_NEAR(c.value, p.c, 1e-3);
    }
    EXPECT_FALSE(seq.isActive());
    EXPECT_FALSE(late.isActive());
}

TEST_F(SequenceTest, ANestedTweensDelayPushesItsStartWithinTheSequence) {
    auto seq = tweens.sequence();
    seq.append(linear(a, 1, 1)).append(linear(b, 1, 1).setDelay(0.5f)).append(linear(c, 1, 1));
    // b waits from 1 to 1.5 and ends at 2.5, which moves c to the stretch from 2.5 to 3.5.
    EXPECT_FLOAT_EQ(seq.duration(), 3.5f);
    seconds(1.25);
    EXPECT_EQ(b.value, 0);
    seconds(0.75);  // 2.0: b is half way
    EXPECT_NEAR(b.value, 0.5f, 1e-3);
    EXPECT_EQ(c.value, 0);
    seconds(1.0);  // 3.0: c is half way
    EXPECT_NEAR(c.value, 0.5f, 1e-3);
}

TEST_F(SequenceTest, IntervalsAndCallbacksFireOnceAtTheirTime) {
    std::vector<double> fired;
    auto seq = tweens.sequence();
    seq.appendCallback([&] { fired.push_back(rt.time().time()); })
        .append(linear(a, 1, 0.5f))
        .appendInterval(1)
        .appendCallback([&] { fired.push_back(rt.time().time()); })
        .insertCallback(0.25f, [&] { fired.push_back(rt.time().time()); });
    int completions = 0;
    seq.onComplete([&] { ++completions; });
    seconds(3);
    ASSERT_EQ(fired.size(), 3u);
    // Made before the first frame, the sequence's clock matches the runtime's.
    EXPECT_NEAR(fired[0], 1.0 / 60, 1e-6);
    EXPECT_NEAR(fired[1], 0.25, 1e-6);
    EXPECT_NEAR(fired[2], 1.5, 1e-6);
    EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, RestartLoopsRewindEveryTween) {
    int seqCompletions = 0, innerCompletions = 0;
    auto seq = tweens.sequence();
    seq.append(linear(a, 10, 1).onComplete([&] { ++innerCompletions; })).append(linear(b, 10, 1));
    seq.setLoops(3, LoopType::Restart).onComplete([&] { ++seqCompletions; });
    seconds(2.5);  // second loop, a half way again and b back at its start
    EXPECT_NEAR(a.value, 5, 1e-3);
    EXPECT_NEAR(b.value, 0, 1e-3);
    seconds(4);
    EXPECT_FLOAT_EQ(a.value, 10);
    EXPECT_FLOAT_EQ(b.value, 10);
    // A nested tween completes once in each loop of its sequence, while the sequence's own
    // callback waits for the last loop.
    EXPECT_EQ(innerCompletions, 3);
    EXPECT_EQ(seqCompletions, 1);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    auto seq = tweens.sequence();
    // The timeline is 2 s long and then runs back, so 2.5 s shows its state at 1.5 and 3.5 s its
    // state at 0.5.
    seq.append(linear(a, 10, 1)).append(linear(b, 10, 1)).setLoops(2, LoopType::Yoyo);
    seconds(2.5);  // going back: b half way down, a still at its end
    EXPECT_NEAR(b.value, 5, 1e-3);
    EXPECT_FLOAT_EQ(a.value, 10);
    seconds(1.0);
    EXPECT_NEAR(a.value, 5, 1e-3);
    EXPECT_EQ(b.value, 0);
    seconds(1.0);
    EXPECT_EQ(a.value, 0);
    EXPECT_FALSE(seq.isActive());
}

TEST_F(SequenceTest, OwnDelayAndUnscaledUpdate) {
    rt.time().setTimeScale(0);
    auto seq = tweens.sequence();
    seq.append(linear(a, 1, 1)).setDelay(0.5f).setUpdate(true);
    auto scaled = tweens.sequence();
    scaled.append(linear(b, 1, 1));
    seconds(1);
    // Half of the unscaled second goes to the delay and the other half moves a. The scaled
    // sequence stands still with the game's clock.
    EXPECT_NEAR(a.value, 0.5f, 1e-3);
    EXPECT_EQ(b.value, 0);
}

TEST_F(SequenceTest, KillingATargetStopsTheSequenceHoldingIt) {
    int completions = 0;
    auto seq = tweens.sequence();
    seq.append(linear(a, 1, 1)).append(linear(b, 1, 1)).onComplete([&] { ++completions; });
    seconds(0.5);
    EXPECT_TRUE(tweens.isTweening(b));
    // b has not started yet, but its target still leads to the sequence. That counts as one tween
    // and completes as a whole, a included.
    EXPECT_EQ(tweens.kill(b, true), 1);
    EXPECT_FLOAT_EQ(a.value, 1);
    EXPECT_FLOAT_EQ(b.value, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(seq.isActive());
}

TEST_F(SequenceTest, AGoneTargetIsSkippedAndTheRestPlaysOn) {
    int completions = 0;
    auto seq = tweens.sequence();
    seq.append(linear(a, 1, 1)).append(linear(b, 1, 1)).onComplete([&] { ++completions; });
    rt.destroy(a.gameObject());
    seconds(2.5);
    EXPECT_FLOAT_EQ(b.value, 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, NestedSequencesPlayInsideTheirParent) {
    auto inner = tweens.sequence();
    inner.append(linear(b, 1, 1)).append(linear(c, 1, 1));
    auto outer = tweens.sequence();
    // The inner sequence takes up 2 s as a single step: b runs from 1 to 2 and c from 2 to 3.
    outer.append(linear(a, 1, 1)).append(inner);
    EXPECT_FLOAT_EQ(outer.duration(), 3);
    seconds(2.5);
    EXPECT_FLOAT_EQ(a.value, 1);
    EXPECT_FLOAT_EQ(b.value, 1);
    EXPECT_NEAR(c.value, 0.5f, 1e-3);
}

TEST_F(SequenceTest, ASetAtOnceStepThenATween) {
    auto seq = tweens.sequence();
    // The zero-length step puts a at 2, and the next tween must start from there: half way to 4 is
    // 3. A start value read while building would be 0 and give 2.
    seq.append(tweens.to(a, a.value, 2, 0)).append(linear(a, 4, 1));
    seconds(0.5);
    EXPECT_NEAR(a.value, 3, 1e-3);
}

TEST_F(SequenceTest, EmptySequenceCompletesOnItsFirstFrame) {
    int completions = 0;
    auto seq = tweens.sequence();
    seq.onComplete([&] { ++completions; });
    rt.step(3);
    EXPECT_EQ(completions, 1);
}

} // namespace
