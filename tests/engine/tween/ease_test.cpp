/*
 * Pins down the easing functions by calling engine::evaluateEase directly, with no runtime or
 * scheduler involved. One test compares single points on the curves with a table, one sweeps the
 * enum and checks both end points, and one fixes the integers behind the enumerators. The tests
 * share nothing but the constant table, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/ease.h"

using engine::Ease;

namespace {

struct EaseCase {
    // Unset is a legal input here: at 0.5 it must give 1 - 0.5 * 0.5 = 0.75, the same as OutQuad.
    Ease ease;
    float t;
    float expected;
};

// Values worked out by hand from the textbook curves.
const EaseCase kEaseCases[] = {
    {Ease::Linear, 0.25f, 0.25f},
    {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
    {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
    {Ease::InOutSine, 0.25f, (1.0f - std::sqrt(0.5f)) / 2},
    {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::Unset, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.75f, 0.96875f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.5f, 0.5f},
    {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
    {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.2f, 7.5625f * 0.04f},
    {Ease::InOutBounce, 0.5f, 0.5f},
    // progress outside 0..1 is clamped
    {Ease::OutQuad, -1.0f, 0.0f},
    {Ease::InQuad, 2.0f, 1.0f},
};

TEST(Ease, KnownPoints) {
    for (const auto& c : kEaseCases)
        EXPECT_NEAR(engine::evaluateEase(c.ease, c.t), c.expected, 1e-4f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walking the enum as integers relies on its values being contiguous from Linear to
    // InOutBounce. Unset, at 0, lies below the range.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        // The tolerance is tighter than in the table, so a curve that only comes close to its end
        // fails: a bare 2^(10t - 10) gives about 0.00098 at t = 0.
        EXPECT_NEAR(engine::evaluateEase(static_cast<Ease>(e), 0.0f), 0.0f, 1e-6f) << "ease " << e;
        EXPECT_NEAR(engine::evaluateEase(static_cast<Ease>(e), 1.0f), 1.0f, 1e-6f) << "ease " << e;
    }
}

// Scene files store eases and loop types as integers in the conventional order.
TEST(Ease, StoredNumbersFollowTheConventionalOrder) {
    // Renumbering an enumerator would change the meaning of integers already stored, so a new
    // curve must not shift these.
    const std::pair<Ease, int> numbers[] = {
        {Ease::Unset, 0},      {Ease::Linear, 1},     {Ease::InSine, 2},       {Ease::InOutSine, 4},
        {Ease::InQuad, 5},     {Ease::OutQuad, 6},    {Ease::InCubic, 8},      {Ease::InQuart, 11},
        {Ease::InQuint, 14},   {Ease::InExpo, 17},    {Ease::InCirc, 20},      {Ease::InElastic, 23},
        {Ease::OutBack, 27},   {Ease::InBounce, 29},  {Ease::InOutBounce, 31},
    };
    for (auto [ease, number] : numbers) EXPECT_EQ(static_cast<int>(ease), number);
    EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
}

} // namespace
