#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Primitive shapes at their unit sizes; a shape's transform scale sizes them.
// Box 1×1×1; Cylinder and Capsule 1 wide and 2 tall; Sphere 1 across; Plane 10×10 facing up.
enum class MeshKind { Box = 0, Cylinder = 1, Capsule = 2, Sphere = 3, Plane = 4 };
inline constexpr int kMeshKindCount = 5;

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

// Flat-shaded triangles: every face has its own vertices so the low-poly facets read clearly.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
};

// How finely round shapes are cut. Far views take the coarse cut: a tree crown 50 m away is a
// few dozen pixels across, and software GL pays for every triangle it is sent. The distant cut is
// for shapes deep in the haze.
enum class MeshDetail { Full, Coarse, Distant };

MeshData buildMesh(MeshKind kind, MeshDetail detail = MeshDetail::Full);

} // namespace engine
