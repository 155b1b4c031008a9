/*
 * Drives RenderScale with made-up frame times, so no window or clock is needed. Each test builds a
 * fixed or automatic scale, feeds it whole windows of frames through second(), and checks the
 * value and whether it moved. The frame times are judged against a budget of one sixtieth of a
 * second, about 16.7 ms.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/render_scale.h"

using engine::RenderScale;

namespace {

constexpr double kBudget = 1.0 / 60;

// Feeds a second's worth of frames; whether the scale changed on the way.
bool second(RenderScale& scale, double frame, int slowOnes = RenderScale::kWindow, double slow = 0) {
    // The first slowOnes frames take `slow`, the rest `frame`; with the defaults they all take
    // `frame`. frameTook() stands left of the ||, so it still runs after a change has been seen
    // and no frame is dropped.
    bool changed = false;
    for (int i = 0; i < static_cast<int>(RenderScale::kWindow); ++i)
        changed = scale.frameTook(i < slowOnes ? (slow > 0 ? slow : frame) : frame) || changed;
    return changed;
}

TEST(RenderScale, AFixedScaleIsBroughtIntoRangeAndNeverMoves) {
    struct Case {
        float asked, kept;
    } cases[] = {{0.8f, 0.8f}, {1.0f, 1.0f}, {2.0f, 1.0f}, {0.3f, RenderScale::kFloor}, {-1.0f, RenderScale::kFloor},
                 {std::numeric_limits<float>::quiet_NaN(), 1.0f}};
    // NaN compares false with everything, so plain range checks would let it through; it has to
    // end at 1.
    for (const Case& c : cases) {
        RenderScale scale = RenderScale::fixed(c.asked);
        EXPECT_FLOAT_EQ(scale.value(), c.kept) << c.asked;
        EXPECT_FALSE(second(scale, 0.1)) << c.asked;
        EXPECT_FLOAT_EQ(scale.value(), c.kept) << c.asked;
        EXPECT_FALSE(scale.isAutomatic());
    }
}

// Frames that take what the scale makes them take: 40 ms at full resolution, each step down
// saving `saved` of the frame; the scale steps down while steps pay, never below the floor.
TEST(RenderScale, AStepThatMakesFramesNoFasterIsTakenBackAndTheScaleStaysThere) {
    struct Case {
        const char* what;
        double saved;
        std::vector<std::string> seen;
        float settled;
    } cases[] = {
        {"every step pays", 0.15, {"90%", "80%", "70%", "60%"}, RenderScale::kFloor},
        {"no step pays", 0.0, {"90%", "100%"}, 1.0f},
        {"a step costs more than it saves", -0.2, {"90%", "100%"}, 1.0f},
    };
    for (const Case& c : cases) {
        RenderScale scale = RenderScale::automatic(kBudget);
        EXPECT_EQ(scale.percent(), "100%");
        std::vector<std::string> seen;
        for (int s = 0; s < 10; ++s) {
            // Rounded, because 1 - 0.9f divided by the step may land just under 1 and would
            // truncate to 0. When every step pays, frames take 40, 34, 28.9, 24.6 and 20.9 ms, all
            // over budget, so the scale runs down to the floor.
            int steps = static_cast<int>(std::lround((1 - scale.value()) / RenderScale::kStep));
            if (second(scale, 0.040 * std::pow(1 - c.saved, steps))) seen.push_back(scale.percent());
        }
        EXPECT_EQ(seen, c.seen) << c.what;
        EXPECT_FLOAT_EQ(scale.value(), c.settled) << c.what;
    }
}

TEST(RenderScale, FramesWithinTheBudgetOrAFewLongOnesLeaveTheScaleAlone) {
    struct Case {
        const char* what;
        double frame;
        int slowOnes;
        double slow;
    } cases[] = {
        {"every frame on time", 0.016, 0, 0},
        {"a scene load's long frames", 0.016, 5, 0.5},
        {"just under half the second slow", 0.016, static_cast<int>(RenderScale::kWindow / 2) - 1, 0.040},
    };
    for (const Case& c : cases) {
        RenderScale scale = RenderScale::automatic(kBudget);
        // Five windows in a row on the same object, so slow frames that piled up from one window
        // to the next would show as a change.
        for (int s = 0; s < 5; ++s) EXPECT_FALSE(second(scale, c.frame, c.slowOnes, c.slow)) << c.what;
        EXPECT_FLOAT_EQ(scale.value(), 1.0f) << c.what;
    }
}

} // namespace
