/*
 * Checks that the occlusion buffer calls a box hidden only when the occluders cover it completely
 * from the eye. Each test sets the view with begin(), which drops earlier occluders, then adds
 * walls with addBox() and asks hidden(). Partial cover must count as visible, or things in sight
 * would vanish from the picture.
 */
#include <gtest/gtest.h>

#include "engine/graphics/camera.h"
#include "engine/render/occlusion_buffer.h"

namespace engine {
namespace {

// An eye at the origin looking along +Z with a 60° field of view.
Mat4 view() { return glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 500.0f) * glm::lookAt(Vec3(0), Vec3(0, 0, 1), Vec3(0, 1, 0)); }

// Bits 0, 1 and 2 of the index pick hi over lo for x, y and z: corner 5 is (hi.x, lo.y, hi.z).
std::array<Vec3, 8> box(Vec3 lo, Vec3 hi) {
    std::array<Vec3, 8> c;
    for (int i = 0; i < 8; ++i) c[static_cast<size_t>(i)] = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    return c;
}

struct Case {
    const char* what;
    Vec3 lo, hi; // the region tested, near a wall 20..22 m ahead, 20 m wide, from 15 m below the eye to 5 m above
    bool hidden;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class Occlusion : public ::testing::TestWithParam<Case> {};

TEST_P(Occlusion, AWallHidesOnlyWhatIsWhollyBehindIt) {
    OcclusionBuffer buffer;
    buffer.begin(view());
    buffer.addBox(box({-10, -15, 20}, {10, 5, 22}));
    const Case& c = GetParam();
    EXPECT_EQ(buffer.hidden(c.lo, c.hi), c.hidden) << c.what;
}

// Sideways the wall reaches 10/20 = 0.5 of the distance; the house off its end starts at 30/50 =
// 0.6 and so shows. Tests are named by index because the descriptions hold spaces, which test
// names may not.
INSTANTIATE_TEST_SUITE_P(
    Regions, Occlusion,
    ::testing::Values(Case{"a house behind the wall", {-3, -2, 40}, {3, 4, 50}, true},
                      Case{"a house in front of the wall", {-3, -2, 10}, {3, 4, 15}, false},
                      Case{"a house straddling the wall", {-3, -2, 18}, {3, 4, 30}, false},
                      Case{"a tower above the wall's top", {-3, -2, 40}, {3, 60, 50}, false},
                      Case{"a house off the wall's end", {30, -2, 40}, {40, 4, 50}, false},
                      Case{"a house round the eye", {-1, -1, -1}, {1, 1, 1}, false}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(OcclusionBuffer, NothingIsHiddenWithoutOccluders) {
    OcclusionBuffer buffer;
    buffer.begin(view());
    EXPECT_FALSE(buffer.hidden({-3, -2, 40}, {3, 4, 50}));
    buffer.addBox(box({-20, -15, -22}, {20, 15, -20})); // behind the eye: not drawn
    EXPECT_FALSE(buffer.hidden({-3, -2, 40}, {3, 4, 50}));
}

TEST(OcclusionBuffer, AGapBetweenTwoWallsLetsTheViewThrough) {
    OcclusionBuffer buffer;
    buffer.begin(view());
    buffer.addBox(box({-20, -15, 20}, {-0.5f, 15, 22}));
    buffer.addBox(box({0.5f, -15, 20}, {20, 15, 22}));
    // The walls' far edges, 0.5 m out at 22 m, leave 0.5 * 60 / 22 = 1.36 m open either side at 60
    // m, so a box reaching 0.2 m either side is in sight.
    EXPECT_FALSE(buffer.hidden({-0.2f, -2, 60}, {0.2f, 4, 62})) << "seen through a one-metre gap";
    EXPECT_TRUE(buffer.hidden({-15, -2, 60}, {-8, 4, 62}));
}

TEST(OcclusionBuffer, BeginForgetsTheLastView) {
    OcclusionBuffer buffer;
    buffer.begin(view());
    buffer.addBox(box({-20, -15, 20}, {20, 15, 22}));
    // Without this the last check would also pass for a wall that never hid anything.
    ASSERT_TRUE(buffer.hidden({-3, -2, 40}, {3, 4, 50}));
    buffer.begin(view());
    EXPECT_FALSE(buffer.hidden({-3, -2, 40}, {3, 4, 50}));
}

} // namespace
} // namespace engine
