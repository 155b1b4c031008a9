/*
 * Builds each mesh kind at three levels of detail and checks its geometry without drawing it. One
 * test measures the extents and walks the triangles to check winding, normals and closedness; the
 * other compares index counts between the levels. The table at the end gives each kind's expected
 * bounds and whether it is a closed solid, which selects the checks that apply.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "engine/graphics/mesh.h"

namespace engine {
namespace {

struct MeshCase {
    MeshKind kind;
    Vec3 min, max;
    bool closed;
};
void PrintTo(const MeshCase& c, std::ostream* os) {
    // Indexed by the enum value, so the names must stand in MeshKind's order. The assertion below
    // catches a missing name but not a swapped one.
    constexpr const char* kNames[] = {"box", "cylinder", "capsule", "sphere", "plane"};
    static_assert(std::size(kNames) == kMeshKindCount);
    *os << kNames[static_cast<int>(c.kind)];
}

class MeshTest : public ::testing::TestWithParam<MeshCase> {};

TEST_P(MeshTest, HasTheUnitSizeAndOutwardFacingFlatFacesAtEitherDetail) {
    const MeshCase& c = GetParam();
    for (MeshDetail detail : {MeshDetail::Full, MeshDetail::Coarse, MeshDetail::Distant}) {
        SCOPED_TRACE(detail == MeshDetail::Full ? "full" : detail == MeshDetail::Coarse ? "coarse" : "distant");
        MeshData m = buildMesh(c.kind, detail);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        Vec3 lo(1e9f), hi(-1e9f), centre(0);
        for (const auto& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            centre += v.position;
        }
        centre /= static_cast<float>(m.vertices.size());
        for (int a = 0; a < 3; ++a) {
            // The bounds hold at each detail, so a coarse ring must still touch all four sides.
            // Six points with one at x = 0.5 would reach only z = 0.433 and fail.
            EXPECT_NEAR(lo[a], c.min[a], 1e-4) << "axis " << a;
            EXPECT_NEAR(hi[a], c.max[a], 1e-4) << "axis " << a;
        }
        // A closed solid's area-weighted normals cancel; every face points away from the middle.
        Vec3 sum(0);
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const MeshVertex& a = m.vertices[m.indices[i]];
            const MeshVertex& b = m.vertices[m.indices[i + 1]];
            const MeshVertex& d = m.vertices[m.indices[i + 2]];
            // The cross product points to the side from which a, b, d run counter-clockwise, and
            // its length is twice the triangle's area. A triangle with no area gives zero and so
            // fails the strict comparison below.
            Vec3 cross = glm::cross(b.position - a.position, d.position - a.position);
            EXPECT_NEAR(glm::length(a.normal), 1, 1e-4);
            EXPECT_GT(glm::dot(cross, a.normal), 0) << "winding agrees with the normal";
            EXPECT_EQ(a.normal, b.normal) << "flat shaded";
            Vec3 faceCentre = (a.position + b.position + d.position) / 3.0f;
            // The origin serves as the middle, which works because the closed shapes are centred
            // on it. The small negative margin absorbs rounding.
            if (c.closed) {
                EXPECT_GT(glm::dot(faceCentre, a.normal), -1e-4) << "faces outward";
            }
            // Half the cross product is the triangle's area times its direction. A hole or a
            // flipped face would leave a remainder in the sum.
            sum += cross * 0.5f;
        }
        if (c.closed) {
            EXPECT_LT(glm::length(sum), 1e-3);
        } else {
            EXPECT_GT(sum.y, 0) << "a plane faces up";
        }
    }
}

TEST_P(MeshTest, EachCutOfARoundShapeHasFewerTrianglesThanTheOneBefore) {
    const MeshCase& c = GetParam();
    size_t full = buildMesh(c.kind, MeshDetail::Full).indices.size();
    size_t coarse = buildMesh(c.kind, MeshDetail::Coarse).indices.size();
    size_t distant = buildMesh(c.kind, MeshDetail::Distant).indices.size();
    if (c.kind == MeshKind::Box || c.kind == MeshKind::Plane) {
        EXPECT_EQ(coarse, full) << "flat shapes have nothing to cut";
        EXPECT_EQ(distant, full);
    } else {
        // Counts are of indices, three per triangle, so the ratios are those of triangles: with
        // 960 in full, coarse may have at most 480, and distant must have fewer than coarse.
        EXPECT_LE(coarse * 2, full);
        EXPECT_LT(distant, coarse);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, MeshTest,
                         ::testing::Values(MeshCase{MeshKind::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                                           MeshCase{MeshKind::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                                           MeshCase{MeshKind::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                                           MeshCase{MeshKind::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                                           MeshCase{MeshKind::Plane, {-5, 0, -5}, {5, 0, 5}, false}));

} // namespace
} // namespace engine
