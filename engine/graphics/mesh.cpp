#include "engine/graphics/mesh.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// Appends one flat triangle; the normal faces the side the corners wind anticlockwise towards.
void triangle(MeshData& m, Vec3 a, Vec3 b, Vec3 c) {
    Vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    if (len < 1e-6f) return; // slivers at the poles
    n /= len;
    auto base = static_cast<uint16_t>(m.vertices.size());
    m.vertices.push_back({a, n});
    m.vertices.push_back({b, n});
    m.vertices.push_back({c, n});
    m.indices.insert(m.indices.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2)});
}

// A flat four-sided face shares its corners between its two triangles; a face that collapses to a
// triangle (at a pole) is kept as one.
void quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    constexpr float kSame = 1e-6f;
    if (glm::length(b - a) < kSame || glm::length(d - a) < kSame) return triangle(m, b, c, d);
    if (glm::length(c - b) < kSame || glm::length(d - c) < kSame) return triangle(m, a, b, d);
    Vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    if (len < 1e-6f) return triangle(m, a, c, d);
    n /= len;
    auto base = static_cast<uint16_t>(m.vertices.size());
    for (Vec3 p : {a, b, c, d}) m.vertices.push_back({p, n});
    m.indices.insert(m.indices.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                                       static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
}

MeshData box() {
    MeshData m;
    const float h = 0.5f;
    Vec3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}};
    quad(m, p[0], p[3], p[2], p[1]); // -Z
    quad(m, p[4], p[5], p[6], p[7]); // +Z
    quad(m, p[0], p[4], p[7], p[3]); // -X
    quad(m, p[1], p[2], p[6], p[5]); // +X
    quad(m, p[3], p[7], p[6], p[2]); // +Y
    quad(m, p[0], p[1], p[5], p[4]); // -Y
    return m;
}

MeshData plane() {
    MeshData m;
    quad(m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5});
    return m;
}

MeshData cylinder(int n) {
    MeshData m;
    for (int i = 0; i < n; ++i) {
        float a0 = kTau * static_cast<float>(i) / n, a1 = kTau * static_cast<float>(i + 1) / n;
        Vec3 b0{0.5f * std::cos(a0), -1, 0.5f * std::sin(a0)}, b1{0.5f * std::cos(a1), -1, 0.5f * std::sin(a1)};
        Vec3 t0{b0.x, 1, b0.z}, t1{b1.x, 1, b1.z};
        quad(m, b0, t0, t1, b1);
        triangle(m, {0, 1, 0}, t1, t0);
        triangle(m, {0, -1, 0}, b0, b1);
    }
    return m;
}

// A sphere 1 across; a capsule when `stretch` lifts the upper half and lowers the lower half,
// with a straight band between them.
MeshData roundShape(float stretch, int segments, int rings) {
    MeshData m;
    auto at = [&](int ring, int seg, float shift) {
        float lat = std::numbers::pi_v<float> * (static_cast<float>(ring) / rings - 0.5f);
        float lon = kTau * static_cast<float>(seg) / segments;
        return Vec3{0.5f * std::cos(lat) * std::cos(lon), 0.5f * std::sin(lat) + shift, 0.5f * std::cos(lat) * std::sin(lon)};
    };
    for (int r = 0; r < rings; ++r) {
        float shift = r * 2 < rings ? -stretch : stretch;
        for (int s = 0; s < segments; ++s)
            quad(m, at(r, s, shift), at(r + 1, s, shift), at(r + 1, s + 1, shift), at(r, s + 1, shift));
    }
    if (stretch > 0)
        for (int s = 0; s < segments; ++s)
            quad(m, at(rings / 2, s, -stretch), at(rings / 2, s, stretch), at(rings / 2, s + 1, stretch),
                 at(rings / 2, s + 1, -stretch));
    return m;
}

} // namespace

MeshData buildMesh(MeshKind kind, MeshDetail detail) {
    // rings even, so that the equator is an edge
    int segments = detail == MeshDetail::Full ? 16 : 8;
    int rings = detail == MeshDetail::Full ? 10 : detail == MeshDetail::Coarse ? 6 : 4;
    switch (kind) {
    case MeshKind::Box: return box();
    case MeshKind::Cylinder: return cylinder(detail == MeshDetail::Distant ? 4 : segments);
    case MeshKind::Capsule: return roundShape(0.5f, segments, rings);
    case MeshKind::Sphere: return roundShape(0, segments, rings);
    case MeshKind::Plane: return plane();
    }
    return box();
}

} // namespace engine
