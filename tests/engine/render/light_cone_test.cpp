#include <gtest/gtest.h>

#include "engine/render/light_cone.h"

namespace engine {
namespace {

struct Case {
    const char* what;
    Vec4 sphere; // centre, radius; the cone is at the origin, along +Z, 30° from its axis to its edge
    float slack;
    bool reached;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class Cone : public ::testing::TestWithParam<Case> {};

TEST_P(Cone, LeavesOutOnlyWhatIsWhollyOutside) {
    const Case& c = GetParam();
    LightCone cone{Vec3(0), Vec3(0, 0, 1), std::cos(glm::radians(30.0f)), std::sin(glm::radians(30.0f)), c.slack};
    EXPECT_EQ(cone.mayReach(c.sphere), c.reached) << c.what;
}

// 10 m ahead the edge is 5.77 m from the axis; a centre 6.81 m out is 0.9 m from it, 7.04 m out 1.1 m.
INSTANTIATE_TEST_SUITE_P(
    Spheres, Cone,
    ::testing::Values(Case{"on the axis ahead", {0, 0, 10, 1}, 0, true},
                      Case{"far ahead: the range is not the cone's to judge", {0, 0, 1000, 1}, 0, true},
                      Case{"across the edge", {6.81f, 0, 10, 1}, 0, true},
                      Case{"just clear of the edge", {7.04f, 0, 10, 1}, 0, false},
                      Case{"just clear of the edge, above", {0, 7.04f, 10, 1}, 0, false},
                      Case{"well beside the beam", {10, 0, 5, 1}, 0, false},
                      Case{"level with the lamp, beside it", {3, 0, 0, 1}, 0, false},
                      Case{"behind the lamp", {0, 0, -5, 1}, 0, false},
                      Case{"round the lamp from behind", {0, 0, -0.5f, 1}, 0, true},
                      Case{"behind a pair's middle, within reach of one of them", {0, 0, -1.5f, 1}, 0.8f, true},
                      Case{"behind a single lamp as far", {0, 0, -1.5f, 1}, 0, false}));

} // namespace
} // namespace engine
