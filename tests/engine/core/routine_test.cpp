/*
 * Checks coroutine waits, the clock, posted actions and frame-start hooks on a Runtime that the
 * tests advance by hand with step(). Components run routines that append a tag and frame number to
 * a log, or bump a counter, and the tests compare the result after a chosen number of frames. A
 * frame is 1/60 s, so at time scale 1 a wait of s seconds begun in frame n ends in frame n + 60 *
 * s. Routines are tied to the component that started them and are dropped when it is deactivated,
 * disabled or destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/routine/routine.h"

namespace engine {
namespace {

class Timer : public Component {
public:
    std::vector<std::string> log;

    // The tag is taken by value so that the coroutine frame owns a copy; a reference to the
    // caller's temporary would dangle long before the wait ends.
    Routine afterScaled(double s, std::string tag) {
        co_await waitScaled(s);
        log.push_back(tag + "@" + std::to_string(Runtime::current().time().frameCount()));
    }
    Routine afterReal(double s, std::string tag) {
        co_await waitReal(s);
        log.push_back(tag + "@" + std::to_string(Runtime::current().time().frameCount()));
    }
    Routine chain() {
        log.push_back("begin");
        co_await nextFrame();
        log.push_back("next");
        co_await inner();
        log.push_back("after-inner");
        co_await endOfFrame();
        log.push_back("end-of-frame");
    }
    Routine inner() {
        co_await waitScaled(0.5);
        log.push_back("inner");
    }
    Routine starter() {
        startRoutine(afterScaled(0.1, "child"));
        co_await waitScaled(1);
        log.push_back("parent@" + std::to_string(Runtime::current().time().frameCount()));
    }
    // The coroutine keeps the reference, not a copy of the int, so the counter must outlive every
    // resume. It ticks once on start and once per resume.
    Routine forever(int& ticks) {
        for (;;) {
            ++ticks;
            co_await nextFrame();
        }
    }
};

struct RoutineFixture : ::testing::Test {
    // rt must be declared before timer: members initialise in order, and timer is bound to a
    // component made from rt.
    Runtime rt;
    Timer& timer = rt.createScene("t").createObject("T").addComponent<Timer>();
};

// 5 s is 300 frames, so 299 steps and then one more catch a wait that ends a frame early or late.
TEST_F(RoutineFixture, ScaledWaitFiresOnTheExactFrameWithoutDrift) {
    timer.startRoutine(timer.afterScaled(5, "five"));
    rt.step(299);
    EXPECT_TRUE(timer.log.empty());
    rt.step();
    EXPECT_EQ(timer.log, std::vector<std::string>{"five@300"});
}

// 3600 s is 216000 frames, so one-second waits begun there end in frame 216060. EXPECT_DOUBLE_EQ
// allows only 4 ULPs, so rounding errors built up frame by frame would show.
TEST_F(RoutineFixture, LongRunsStayOnTheFrameGrid) {
    rt.runFor(3600); // an hour of frames
    timer.startRoutine(timer.afterReal(1, "one"));
    timer.startRoutine(timer.afterScaled(1, "one-scaled"));
    rt.step(60);
    EXPECT_EQ(timer.log, (std::vector<std::string>{"one@216060", "one-scaled@216060"}));
    EXPECT_DOUBLE_EQ(rt.time().realtimeSinceStartup(), 3601.0);
}

struct ScaleCase {
    double scale;
    bool scaledFires;
    bool realFires;
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << "time scale " << c.scale; }

class TimeScaleTable : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(TimeScaleTable, ScaledWaitsFollowTheScaleAndRealWaitsDoNot) {
    Runtime rt;
    Timer& timer = rt.createScene("t").createObject("T").addComponent<Timer>();
    rt.time().setTimeScale(GetParam().scale);
    timer.startRoutine(timer.afterScaled(1, "scaled"));
    timer.startRoutine(timer.afterReal(1, "real"));
    // One frame more than a real second needs. At scale 0.5 scaled time has reached only about
    // 0.51 s, so that wait is still pending; at 2.0 it was due after 30 frames; at 0 it makes no
    // progress.
    rt.step(61);
    bool scaled = false, real = false;
    for (auto& l : timer.log) {
        scaled |= l.rfind("scaled", 0) == 0;
        real |= l.rfind("real", 0) == 0;
    }
    EXPECT_EQ(scaled, GetParam().scaledFires);
    EXPECT_EQ(real, GetParam().realFires);
}

INSTANTIATE_TEST_SUITE_P(Scales, TimeScaleTable,
                         ::testing::Values(ScaleCase{0.0, false, true}, ScaleCase{1.0, true, true},
                                           ScaleCase{0.5, false, true}, ScaleCase{2.0, true, true}));

// 30 frames before the pause and 29 + 1 after it make up the 60 that the wait needs; the 600
// paused frames count for nothing.
TEST_F(RoutineFixture, PausedScaledWaitResumesWhereItStood) {
    timer.startRoutine(timer.afterScaled(1, "s"));
    rt.step(30);
    rt.time().setTimeScale(0);
    rt.step(600);
    EXPECT_TRUE(timer.log.empty());
    rt.time().setTimeScale(1);
    rt.step(29);
    EXPECT_TRUE(timer.log.empty());
    rt.step(1);
    EXPECT_EQ(timer.log.size(), 1u);
}

TEST_F(RoutineFixture, NestedRoutinesNextFrameAndEndOfFrame) {
    timer.startRoutine(timer.chain());
    // startRoutine runs the body up to its first wait before it returns, so "begin" is there
    // without a step.
    EXPECT_EQ(timer.log, std::vector<std::string>{"begin"});
    rt.step();
    EXPECT_EQ(timer.log, (std::vector<std::string>{"begin", "next"}));
    // inner() begins its 0.5 s wait in frame 1 and ends it in frame 31. The outer routine goes on
    // in that same frame, and its end-of-frame wait is over before step() returns.
    rt.step(30);
    EXPECT_EQ(timer.log, (std::vector<std::string>{"begin", "next", "inner", "after-inner", "end-of-frame"}));
}

TEST_F(RoutineFixture, RoutineMayStartAnother) {
    timer.startRoutine(timer.starter());
    rt.step(60);
    ASSERT_EQ(timer.log.size(), 2u);
    // 0.1 s is 6 frames. The child is started, not awaited, so it does not lengthen the parent's
    // own 60.
    EXPECT_EQ(timer.log[0], "child@6");
    EXPECT_EQ(timer.log[1], "parent@60");
}

TEST_F(RoutineFixture, DeactivationDropsRoutinesForGood) {
    int ticks = 0;
    timer.startRoutine(timer.forever(ticks));
    timer.startRoutine(timer.afterScaled(0.5, "late"));
    rt.step(5);
    EXPECT_EQ(ticks, 6);
    timer.gameObject().setActive(false);
    rt.step(5);
    timer.gameObject().setActive(true);
    // Had "late" only been paused, its remaining 25 of 30 frames would run out here and it would
    // log.
    rt.step(60);
    EXPECT_EQ(ticks, 6);
    EXPECT_TRUE(timer.log.empty());
}

TEST_F(RoutineFixture, DisablingTheComponentOrDestroyingDropsToo) {
    int ticks = 0;
    timer.startRoutine(timer.forever(ticks));
    timer.setEnabled(false);
    timer.setEnabled(true);
    rt.step(3);
    EXPECT_EQ(ticks, 1);
    RoutineHandle h = timer.startRoutine(timer.forever(ticks));
    EXPECT_TRUE(h.running());
    rt.destroy(timer.gameObject());
    rt.step(3);
    EXPECT_FALSE(h.running());
    // The first routine gave one tick and the second start another. The third comes from the first
    // step after destroy(), which takes effect only during that step, once the routine has been
    // resumed again.
    EXPECT_EQ(ticks, 3);
}

TEST_F(RoutineFixture, StopRoutineThroughItsHandle) {
    RoutineHandle h = timer.startRoutine(timer.afterScaled(0.2, "x"));
    timer.stopRoutine(h);
    rt.step(30);
    EXPECT_TRUE(timer.log.empty());
    EXPECT_FALSE(h.running());
}

TEST_F(RoutineFixture, InactiveComponentCannotStartRoutines) {
    timer.gameObject().setActive(false);
    RoutineHandle h = timer.startRoutine(timer.afterScaled(0, "x"));
    EXPECT_FALSE(h.running());
}

// A routine that deactivates its own object while running must not be resumed or freed under itself.
class SelfStopper : public Component {
public:
    int after = 0;
    Routine run() {
        co_await nextFrame();
        gameObject().setActive(false);
        ++after; // still on the stack: the frame is freed when it next suspends
        co_await nextFrame();
        ++after;
    }
};

TEST(Routine, RoutineThatDeactivatesItsOwnerStopsAtItsNextWait) {
    Runtime rt;
    auto& s = rt.createScene("t").createObject("S").addComponent<SelfStopper>();
    s.startRoutine(s.run());
    rt.step(5);
    EXPECT_EQ(s.after, 1);
}

TEST(Time, FrameTimesAndScale) {
    Runtime rt;
    rt.step();
    EXPECT_DOUBLE_EQ(rt.time().deltaTime(), 1.0 / 60.0);
    rt.time().setTimeScale(0);
    rt.step();
    EXPECT_EQ(rt.time().deltaTime(), 0.0);
    EXPECT_DOUBLE_EQ(rt.time().unscaledDeltaTime(), 1.0 / 60.0);
    double paused = rt.time().time();
    rt.step(10);
    EXPECT_EQ(rt.time().time(), paused);
    EXPECT_EQ(rt.time().frameCount(), 12);
}

TEST(Time, PostedActionsRunOnTheNextFrameInOrder) {
    Runtime rt;
    std::vector<int> ran;
    std::thread t([&] {
        rt.post([&] { ran.push_back(1); });
        rt.post([&] { ran.push_back(2); });
    });
    t.join();
    EXPECT_TRUE(ran.empty());
    rt.step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

} // namespace
} // namespace engine

namespace engine {
namespace {

TEST(Hooks, AHookRemovingItselfDoesNotSkipTheNextOne) {
    Runtime rt;
    int first = 0, second = 0;
    // The hook needs its own id, which is known only after addFrameStartHook returns, so the
    // lambda holds a shared pointer that is filled in afterwards.
    auto id = std::make_shared<int>(0);
    *id = rt.addFrameStartHook([&, id] {
        ++first;
        rt.removeHook(*id);
    });
    rt.addFrameStartHook([&] { ++second; });
    rt.step(3);
    EXPECT_EQ(first, 1);
    // Three runs include the frame in which the first hook removes itself; skipping a neighbour
    // there would give 2.
    EXPECT_EQ(second, 3);
}

} // namespace
} // namespace engine
